"""What the generated functions of _exports.py stand on: the library, the engine state that
buffer shapes follow, the error check and the host buffers as numpy arrays."""
import ctypes
import os

import numpy

from . import _config


class OrvError(RuntimeError):
    """A call recorded a failure: `text` is the engine's error text ("SetTool Excpt",
    "SaveUndo no rgba", ...) and `call` the export's name without its ORV_ prefix."""

    def __init__(self, call, text):
        super().__init__(f"{call}: {text}")
        self.call = call
        self.text = text


def _load():
    """The engine: ORV_LIBRARY when set (the call recorder, or another build), else the library
    this package was installed with, else whatever the loader finds."""
    named = os.environ.get("ORV_LIBRARY")
    candidates = [named] if named else []
    if _config.LIBRARY:
        path = _config.LIBRARY
        if not os.path.isabs(path):
            path = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), path))
        candidates.append(path)
    candidates.append("liborvcore.so.0")
    errors = []
    for c in candidates:
        try:
            return ctypes.CDLL(c), c
        except OSError as e:
            errors.append(str(e))
    raise OSError("orvcore: the engine library is not found: " + "; ".join(errors))


lib, LIBRARY = _load()


class _State:
    """The engine state buffer shapes follow, tracked from the calls that set it."""
    image_width = 0
    image_height = 0
    view_width = 0
    view_height = 0
    image_exists = 0


state = _State()

# The error text lives in the engine for its lifetime; it is read without a call, so that the
# check adds nothing to a recorded trace.
lib.ORV_GetLastError.restype = ctypes.c_void_p
lib.ORV_GetLastError.argtypes = []
lib.ORV_SetLastError.restype = None
lib.ORV_SetLastError.argtypes = [ctypes.c_char_p]
_error_address = lib.ORV_GetLastError()


def _error_text():
    return ctypes.string_at(_error_address).decode("utf-8", "replace") if _error_address else ""


def checked(function, name, *args):
    """Calls the export; raises OrvError when it recorded an error text."""
    if _error_text():
        lib.ORV_SetLastError(None)
    result = function(*args)
    text = _error_text()
    if text:
        raise OrvError(name, text)
    return result


def side(v):
    return 100 if v < 0 or v > 10000 else v


def count(v):
    return max(0, v)


# ---- arguments -----------------------------------------------------------------------------

_INT_RANGES = {
    "int8_t": (-2**7, 2**7 - 1), "uint8_t": (0, 2**8 - 1), "int16_t": (-2**15, 2**15 - 1),
    "uint16_t": (0, 2**16 - 1), "int32_t": (-2**31, 2**31 - 1), "uint32_t": (0, 2**32 - 1),
    "int64_t": (-2**63, 2**63 - 1), "uint64_t": (0, 2**64 - 1), "int": (-2**31, 2**31 - 1),
    "unsigned": (0, 2**32 - 1), "char": (-2**7, 2**7 - 1),
}


def integer(v, name, ctype):
    if isinstance(v, bool):
        v = int(v)
    v = int(v) if isinstance(v, numpy.integer) else v
    if not isinstance(v, int):
        raise TypeError(f"{name} must be an integer, not {type(v).__name__}")
    low, high = _INT_RANGES[ctype]
    if not low <= v <= high:
        raise ValueError(f"{name} = {v} is outside {ctype}")
    return v


def text(v, name):
    if v is None:
        return None
    if isinstance(v, os.PathLike):
        v = os.fspath(v)
    if isinstance(v, str):
        v = v.encode("utf-8")
    if not isinstance(v, (bytes, bytearray)):
        raise TypeError(f"{name} must be a text, not {type(v).__name__}")
    if b"\0" in v:
        raise ValueError(f"{name} holds a NUL byte")
    return bytes(v)


def result_text(address):
    return ctypes.string_at(address).decode("utf-8", "replace") if address else None


# ---- host buffers --------------------------------------------------------------------------

def pixel_format(pixel_bytes):
    """numpy dtype and channels of a pixel: RGBA64 as four uint16, RGBA32 and RGB24 as bytes."""
    return {8: (numpy.uint16, 4), 4: (numpy.uint8, 4), 3: (numpy.uint8, 3)}[pixel_bytes]


def _array(a, name, dtype, writable):
    if a is None:
        raise TypeError(f"{name} is required: the call reads it")
    if not isinstance(a, numpy.ndarray):
        raise TypeError(f"{name} must be a numpy array, not {type(a).__name__}")
    if a.dtype != numpy.dtype(dtype):
        raise TypeError(f"{name} must hold {numpy.dtype(dtype).name}, not {a.dtype.name}")
    if writable and not a.flags.writeable:
        raise ValueError(f"{name} is read-only, and the call writes it")
    return a


def rows(a, name, writable, pixel_bytes, height, width):
    """A picture of at least height rows of width pixels, each row's pixels packed; rows may
    lie any distance apart, also bottom-up (a negative step, as a[::-1] gives). Returns the
    array, the address of its first row and the row step in bytes."""
    dtype, channels = pixel_format(pixel_bytes)
    if a is None and writable:
        a = numpy.zeros((max(height, 0), max(width, 0), channels), dtype)
    _array(a, name, dtype, writable)
    item = a.itemsize
    if a.ndim != 3 or a.shape[2] != channels or a.strides[2] != item or a.strides[1] != channels * item:
        raise ValueError(f"{name} must be rows x pixels x {channels} with its pixels packed, not {a.shape}")
    if a.shape[0] < height or a.shape[1] < width:
        raise ValueError(f"{name} holds {a.shape[0]} x {a.shape[1]} pixels; the call needs {height} x {width}")
    return a, a.ctypes.data, a.strides[0] if a.shape[0] > 1 else a.shape[1] * channels * item


def packed(a, name, writable, pixel_bytes, height, width):
    """A packed picture (C order) of at least height x width pixels."""
    dtype, channels = pixel_format(pixel_bytes)
    if a is None and writable:
        a = numpy.zeros((max(height, 0), max(width, 0), channels), dtype)
    _array(a, name, dtype, writable)
    if not a.flags.c_contiguous:
        raise ValueError(f"{name} must be packed (C-contiguous)")
    if a.nbytes < max(height, 0) * max(width, 0) * pixel_bytes:
        raise ValueError(f"{name} holds {a.nbytes} bytes; the call needs {height} x {width} pixels")
    return a, a.ctypes.data


def data(a, name, writable, length):
    """Bytes: a one-dimensional uint8 array of at least `length` bytes."""
    if a is None and writable:
        a = numpy.zeros(max(length, 0), numpy.uint8)
    _array(a, name, numpy.uint8, writable)
    if a.ndim != 1 or not a.flags.c_contiguous:
        raise ValueError(f"{name} must be a one-dimensional packed array")
    if a.nbytes < length:
        raise ValueError(f"{name} holds {a.nbytes} bytes; the call needs {length}")
    return a, a.ctypes.data


def rect(a, name, writable, pixel_bytes, x, y, width, height, row_pixels):
    """A packed picture with rows of row_pixels pixels that holds the rectangle x, y,
    width x height."""
    dtype, channels = pixel_format(pixel_bytes)
    _array(a, name, dtype, writable)
    if not a.flags.c_contiguous:
        raise ValueError(f"{name} must be packed (C-contiguous)")
    need = ((max(y, 0) + height - 1) * row_pixels + max(x, 0) + width) * pixel_bytes if width > 0 and height > 0 else 0
    if a.nbytes < need:
        raise ValueError(f"{name} holds {a.nbytes} bytes; the rectangle needs {need}")
    return a, a.ctypes.data


def one(a, name, writable, dtype):
    if a is None and writable:
        a = numpy.zeros(1, dtype)
    _array(a, name, dtype, writable)
    if a.size < 1:
        raise ValueError(f"{name} must hold one value")
    return a, a.ctypes.data


def shape_of(a, name, default_rows, default_columns):
    """(rows, columns) of a picture argument, or the defaults when it is absent."""
    if a is None:
        if default_rows is None or default_columns is None:
            raise TypeError(f"give {name}, or its width and height")
        return default_rows, default_columns
    if not isinstance(a, numpy.ndarray) or a.ndim < 2:
        raise TypeError(f"{name} must be a numpy array of rows x pixels")
    return a.shape[0], a.shape[1]
