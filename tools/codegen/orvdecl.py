"""The exports of include/orvcore.h, read from their declarations, and what each argument is.

Every export is declared as

    ORV_EXPORT <type> ORV_CALL ORV_<Name>(<type> <name>, ...);

(a long one may be wrapped over lines; a declaration ends at its semicolon). The generators of
the call recorder, the replay and the Python binding read the exports from here, so that an
export added to the header is recorded, replayed and bound without a list to keep.

What an argument is follows from its type and its name, by the header's naming conventions:

  integers, float, double  passed by value;
  const char*              a text; a text whose name says it is a file (path, ...Path,
                           ...File, ...Picture, source, destination, ...Folder) is a path;
  void* (no size beside)   a window or other handle, never read;
  T* (T a pixel byte or    a host buffer. How many bytes it holds comes from its neighbours:
      16-bit value, ...)     <name>Length / <name>Capacity / <name>Size: that many bytes;
                             <name>RowPixels: a rectangle (x, y, width, height) of rows of
                               that many pixels;
                             rowStep (or <name>RowStep): rows of that many bytes, as many as
                               the height argument when the call also takes a width and a
                               height (a picture of its own size), ViewSize rows when it takes
                               the area x, y, width, height of the image (the view), else
                               ImageHeight rows;
                             width and height: a packed picture of that size;
                             nothing: an image-sized picture;
                           and the bytes of a pixel from the name (rgba64, rgba, rgb, bgr) or
                           from the pixel-format word of the call's name (RGBA64, RGBA32,
                           RGB24; "A From B" makes A of B, "A To B" B of A), else the
                           16-bit RGBA64 pixel for 16-bit values and, where nothing tells, 8
                           bytes, the largest pixel, so that a guess is never too small.
                           A pointer to a number with no size beside it is one value;
  any other pointer        an object the header does not describe: a handle.

The engine state a buffer's size depends on (the image size and the view size) is tracked from
the calls that set it; STATE_UPDATES says which.
"""
import re
from dataclasses import dataclass, field

DECLARATION = re.compile(r"^ORV_EXPORT\s+(?P<ret>[^;]*?)\s*\bORV_CALL\s+(?P<name>ORV_\w+)\s*\((?P<args>[^;]*)\)\s*;",
                         re.M | re.S)

INTEGER_TYPES = {
    "int8_t": 1, "uint8_t": 1, "int16_t": 2, "uint16_t": 2, "int32_t": 4, "uint32_t": 4,
    "int64_t": 8, "uint64_t": 8, "int": 4, "unsigned": 4, "char": 1,
}
FLOAT_TYPES = {"float": 4, "double": 8}

PIXEL_BYTES_BY_FORMAT = {"RGBA64": 8, "RGBA32": 4, "RGBA24": 3, "RGB24": 3}
PATH_NAME = re.compile(r"(^|[a-z])(path|Path|file|File|Picture|Folder|folder|Directory)$|^(source|destination)$")

# Calls that set the engine state buffer sizes depend on: state field <- argument (or value).
# A side of the image outside 0..10000 becomes 100, as the engine does.
STATE_UPDATES = {
    "ORV_CreateImage": {"image_width": ("side", "width"), "image_height": ("side", "height")},
    "ORV_NewSize": {"image_width": ("side", "width"), "image_height": ("side", "height")},
    "ORV_SetViewSize": {"view_width": ("count", "width"), "view_height": ("count", "height")},
}
STATE_FIELDS = ("image_width", "image_height", "view_width", "view_height")
# Calls that make an image and the call that releases it. The recorder notes the layer and mask
# hashes before each (the picture the image held until then).
IMAGE_MADE = ("ORV_CreateImage", "ORV_NewSize")
IMAGE_RELEASED = ("ORV_DeleteImage",)


@dataclass
class Extent:
    """How many bytes a host buffer holds, in terms of the call's other arguments and the state.

    rule: "length" (bytes = arg), "rect" (rows of row_pixels pixels holding x, y, width,
    height), "rows" (rows of |step| bytes; rows = arg or a state field; a negative step points
    at the last row), "packed" (width x height pixels), "image" (image-sized), "one" (a
    single value)."""
    rule: str
    pixel_bytes: int = 0
    length: str = ""      # "length": the argument
    step: str = ""        # "rows": the row step argument
    rows: str = ""        # "rows": an argument name, or "image_height" / "view_height"
    width: str = ""       # "packed", "rect": argument names
    height: str = ""
    x: str = ""
    y: str = ""
    row_pixels: str = ""  # "rect"
    columns: str = ""     # "rows": an argument, or "image_width" / "view_width" (Python shapes)


@dataclass
class Param:
    name: str
    ctype: str       # the declared type, normalised ("const uint8_t*", "int32_t", ...)
    kind: str        # int, float, text, path, handle, buffer
    base: str = ""   # the number type: int32_t, float, ... (for buffers the element type)
    const: bool = False
    extent: Extent | None = None


@dataclass
class Export:
    name: str
    ret: str          # normalised return type
    ret_kind: str     # void, int, float, text, handle
    params: list = field(default_factory=list)
    comment: str = ""  # the comment right above the declaration, without its markers

    @property
    def short(self):
        return self.name[len("ORV_"):]

    def param(self, name):
        return next((p for p in self.params if p.name == name), None)


def normalise(ctype):
    t = " ".join(ctype.replace("*", " * ").split())
    return t.replace(" *", "*")


def split_type_and_name(arg):
    arg = " ".join(arg.split())
    m = re.match(r"^(.*?)([A-Za-z_]\w*)$", arg)
    if not m or not m.group(1).strip():
        raise ValueError(f"cannot read argument '{arg}'")
    return normalise(m.group(1)), m.group(2)


def value_kind(ctype):
    if ctype in INTEGER_TYPES:
        return "int"
    if ctype in FLOAT_TYPES:
        return "float"
    return None


def pixel_bytes(export, param, element):
    name = param.name.lower()
    if "rgba64" in name:
        return 8
    if "rgba" in name:
        return 4
    if "rgb" in name or "bgr" in name:
        return 3
    formats = re.findall(r"RGBA64|RGBA32|RGBA24|RGB24", export.name)
    if formats:
        # "A From B" makes A of B, "A To B" makes B of A.
        made_first = "From" in export.name
        pick = formats[0] if (param.name == "output") == made_first else formats[-1]
        return PIXEL_BYTES_BY_FORMAT[pick]
    return 8


def extent_of(export, param, element):
    names = {p.name for p in export.params}

    def beside(*suffixes):
        return next((param.name + s for s in suffixes if param.name + s in names), "")

    length = beside("Length", "Capacity", "Size", "Bytes")
    if length:
        return Extent("length", length=length)
    bpp = pixel_bytes(export, param, element)
    row_pixels = beside("RowPixels")
    if row_pixels and {"x", "y", "width", "height"} <= names:
        return Extent("rect", pixel_bytes=bpp, row_pixels=row_pixels, x="x", y="y", width="width", height="height")
    step = beside("RowStep") or ("rowStep" if "rowStep" in names else "")
    if step:
        if {"x", "y", "width", "height"} <= names:
            return Extent("rows", pixel_bytes=bpp, step=step, rows="view_height", columns="view_width")
        if {"width", "height"} <= names:
            return Extent("rows", pixel_bytes=bpp, step=step, rows="height", columns="width")
        return Extent("rows", pixel_bytes=bpp, step=step, rows="image_height", columns="image_width")
    if {"width", "height"} <= names:
        return Extent("packed", pixel_bytes=bpp, width="width", height="height")
    if element in INTEGER_TYPES and element not in ("uint8_t", "uint16_t", "char") or element in FLOAT_TYPES:
        return Extent("one", pixel_bytes=INTEGER_TYPES.get(element) or FLOAT_TYPES[element])
    return Extent("image", pixel_bytes=bpp)


def read_param(ctype, name, names):
    """One argument of a call whose arguments are named `names`."""
    kind = value_kind(ctype)
    if kind:
        return Param(name, ctype, kind, base=ctype)
    if not ctype.endswith("*"):
        raise ValueError(f"argument '{ctype} {name}' is neither a number nor a pointer")
    pointee = ctype[:-1].strip()
    const = pointee.startswith("const ")
    base = pointee[len("const "):] if const else pointee
    if ctype == "const char*":
        return Param(name, ctype, "path" if PATH_NAME.search(name) else "text", base="char", const=True)
    sized = any(name + s in names for s in ("Length", "Capacity", "Size", "Bytes"))
    if base == "void" and sized:
        return Param(name, ctype, "buffer", base="uint8_t", const=const)
    if base not in INTEGER_TYPES and base not in FLOAT_TYPES:
        return Param(name, ctype, "handle", base=base, const=const)
    return Param(name, ctype, "buffer", base=base, const=const)


def ret_kind(ret):
    if ret == "void":
        return "void"
    if value_kind(ret):
        return value_kind(ret)
    if ret == "const char*":
        return "text"
    if ret.endswith("*"):
        return "handle"
    raise ValueError(f"cannot read return type '{ret}'")


def comment_before(text, offset):
    """The text of the block comment that ends right before offset, or ""."""
    head = text[:offset].rstrip()
    if not head.endswith("*/"):
        return ""
    start = head.rfind("/*")
    body = head[start + 2:-2]
    lines = [re.sub(r"^\s*\* ?", "", line).rstrip() for line in body.split("\n")]
    return "\n".join(lines).strip()


def read_header(path):
    """The exports in header order."""
    original = open(path, encoding="utf-8").read()
    # Comments become blanks of the same length, so that offsets stay those of the original.
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), original, flags=re.S)
    exports = []
    for m in DECLARATION.finditer(text):
        ret = normalise(m.group("ret"))
        export = Export(m.group("name"), ret, ret_kind(ret))
        export.comment = comment_before(original, m.start())
        args = " ".join(m.group("args").split())
        pairs = [] if args in ("", "void") else [split_type_and_name(a) for a in args.split(",")]
        names = {n for _, n in pairs}
        export.params = [read_param(ctype, name, names) for ctype, name in pairs]
        for p in export.params:
            if p.kind == "buffer":
                p.extent = extent_of(export, p, p.base)
        exports.append(export)
    seen = set()
    for e in exports:
        if e.name in seen:
            raise ValueError(f"{e.name} is declared twice")
        seen.add(e.name)
    if not exports:
        raise ValueError(f"no ORV_ declarations in {path}")
    return exports


def snake_case(name):
    """ORV_GetRGBA32Layer -> get_rgba32_layer; ORV_InvertAlpha_RGBA32 -> invert_alpha_rgba32."""
    if name.startswith("ORV_"):
        name = name[4:]
    words = []
    for part in name.split("_"):
        words += re.findall(r"[A-Z]+\d*(?=[A-Z][a-z]|$|_)|[A-Z]?[a-z]+\d*|[A-Z]+\d*|\d+", part)
    return "_".join(w.lower() for w in words)
