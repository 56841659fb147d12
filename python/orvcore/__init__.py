"""orvcore for Python: every export of the engine's C interface as a function.

    import orvcore
    with orvcore.Image(640, 480) as image:
        orvcore.create_layer(1, 640, 480)
        orvcore.set_layer_options(1, 1, 0, 100, "Normal")
        orvcore.set_layer(1)
        orvcore.clear(255, 255, 255, 255)
        rgba = orvcore.get_rgba32()          # a 480 x 640 x 4 uint8 numpy array

The functions are generated from the header's declarations (ORV_GetRGBA32Layer ->
get_rgba32_layer), so their docstrings are the header's comments. Host buffers are numpy
arrays: RGBA32 and RGB24 pictures as rows x pixels x 4 (or 3) uint8, RGBA64 as rows x pixels
x 4 uint16, the mask as an RGB24 grey picture, compressed blocks as flat uint8 arrays. A
buffer the call writes may be left out: it is made and returned. Every call whose engine
records an error text raises OrvError with that text.

The engine holds one image for the process; Image makes it, and deletes it when the block
ends. The library is the one this package was installed with, or the file ORV_LIBRARY names
(the call recorder liborvcore-trace.so, for instance).
"""
import atexit

from ._exports import *  # noqa: F401,F403
from ._exports import EXPORTS, __all__ as _generated
from ._runtime import LIBRARY, OrvError, lib, state

OrvError.__module__ = "orvcore"
from . import _exports

__all__ = list(_generated) + ["EXPORTS", "Image", "LIBRARY", "OrvError", "lib", "mask_grey"]

_kit_started = False
_open_image = None


def _start_kit():
    global _kit_started
    if not _kit_started:
        _exports.ipl_init(0)
        atexit.register(_exports.ipl_exit)
        _kit_started = True


class Image:
    """The engine's one image, as a context manager: ORV_CreateImage on entry (after starting
    the imaging kit once for the process), ORV_DeleteImage on exit.

        with orvcore.Image(1024, 768, tool_buffer_size=128) as image:
            ...  # image.width, image.height

    Only one Image is open at a time: the engine has one image."""

    def __init__(self, width, height, tool_buffer_size=128, window=None):
        self.width = width
        self.height = height
        self.tool_buffer_size = tool_buffer_size
        self.window = window

    def __enter__(self):
        global _open_image
        if _open_image is not None:
            raise RuntimeError("an orvcore Image is already open: the engine holds one image")
        _start_kit()
        _exports.create_image(self.width, self.height, self.tool_buffer_size, host_window=self.window)
        self.width, self.height = state.image_width, state.image_height
        _open_image = self
        return self

    def __exit__(self, *exc):
        global _open_image
        _open_image = None
        _exports.delete_image()
        return False

    def resize(self, width, height):
        """ORV_NewSize after a geometry call changed the layers' size."""
        _exports.new_size(width, height, self.tool_buffer_size, host_window=self.window)
        self.width, self.height = state.image_width, state.image_height


def mask_grey():
    """The mask as a rows x pixels uint8 view of ORV_SaveMask's grey picture: 0 where it is
    selected, 255 where it protects."""
    return _exports.save_mask()[:, :, 0]
