#!/usr/bin/env python3
"""Writes the Python binding's functions (orvcore/_exports.py) from the header.

Usage: gen_python.py HEADER OUTPUT

Every export becomes a function of the snake-case name (ORV_GetRGBA32Layer ->
get_rgba32_layer) that checks its arguments, calls the export through ctypes and raises
OrvError when the call recorded an error text. Host buffers are numpy arrays: a buffer the
engine only reads is a required argument; one it writes is an optional keyword argument, made
(zeroed, of the right shape) when it is not given, and returned. Row steps, byte counts and
the size of a picture argument come from the array, so they are keyword arguments that default
to it, or gone."""
import keyword
import os
import sys
import textwrap

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orvdecl  # noqa: E402

CTYPES = {
    "int8_t": "ctypes.c_int8", "uint8_t": "ctypes.c_uint8", "int16_t": "ctypes.c_int16",
    "uint16_t": "ctypes.c_uint16", "int32_t": "ctypes.c_int32", "uint32_t": "ctypes.c_uint32",
    "int64_t": "ctypes.c_int64", "uint64_t": "ctypes.c_uint64", "int": "ctypes.c_int",
    "unsigned": "ctypes.c_uint", "char": "ctypes.c_char", "float": "ctypes.c_float",
    "double": "ctypes.c_double",
}
NUMPY = {
    "int8_t": "numpy.int8", "uint8_t": "numpy.uint8", "int16_t": "numpy.int16", "uint16_t": "numpy.uint16",
    "int32_t": "numpy.int32", "uint32_t": "numpy.uint32", "int64_t": "numpy.int64", "uint64_t": "numpy.uint64",
    "int": "numpy.intc", "unsigned": "numpy.uintc", "char": "numpy.int8", "float": "numpy.float32",
    "double": "numpy.float64",
}


def py_name(name):
    """The Python name of an export or an argument: snake case, never a keyword."""
    n = orvdecl.snake_case(name)
    return n + "_" if keyword.iskeyword(n) else n


def argtype(p):
    if p.kind in ("int", "float"):
        return CTYPES[p.ctype]
    if p.kind in ("text", "path"):
        return "ctypes.c_char_p"
    return "ctypes.c_void_p"


def restype(e):
    if e.ret_kind == "void":
        return "None"
    if e.ret_kind in ("int", "float"):
        return CTYPES[e.ret]
    return "ctypes.c_void_p"


class Plan:
    """What one export's Python function takes, derives and returns."""

    def __init__(self, e):
        self.e = e
        names = {p.name: p for p in e.params}
        self.derived = {}   # C argument -> Python expression computed from a buffer
        self.optional = {}  # Python argument -> default
        buffers = [p for p in e.params if p.kind == "buffer"]
        for b in buffers:
            x = b.extent
            if x.rule == "rows":
                self.derived[x.step] = f"_{b.name}_step"
            if b.const and x.rule in ("packed", "rows") and x.rows not in orvdecl.STATE_FIELDS:
                w = x.width or x.columns
                h = x.height or x.rows
                for n in (w, h):
                    if n in names:
                        self.optional[n] = "None"
            if x.rule == "length" and x.length in names:
                self.optional[x.length] = "None"
            if x.rule == "rect" and x.row_pixels in names:
                self.optional[x.row_pixels] = "None"
            if not b.const:
                self.optional[b.name] = "None"
        for p in e.params:
            if p.kind == "handle":
                self.optional[p.name] = "None"
            elif p.kind == "int" and (p.name.startswith("reserved") or p.name.startswith("unused")):
                self.optional[p.name] = "0"
        for d in self.derived:
            self.optional.pop(d, None)

    def signature(self):
        """The required arguments in the header's order, then the optional ones."""
        params = [p.name for p in self.e.params if p.name not in self.derived]
        required = [py_arg(n) for n in params if n not in self.optional]
        return required + [f"{py_arg(n)}={self.optional[n]}" for n in params if n in self.optional]


py_arg = py_name


def picture_size_defaults(plan, b):
    """Lines that fill in the width and height a const picture argument gives."""
    x = b.extent
    names = {p.name for p in plan.e.params}
    w = x.width or x.columns
    h = x.height or x.rows
    if w not in names or h not in names or not b.const:
        return []
    bn = py_arg(b.name)
    return [
        f"if {py_arg(h)} is None or {py_arg(w)} is None:",
        f"    _rows, _columns = _rt.shape_of({bn}, \"{bn}\", None, None)",
        f"    {py_arg(h)} = _rows if {py_arg(h)} is None else {py_arg(h)}",
        f"    {py_arg(w)} = _columns if {py_arg(w)} is None else {py_arg(w)}",
    ]


def state_or_arg(name):
    return f"_rt.state.{name}" if name in orvdecl.STATE_FIELDS else py_arg(name)


def body(plan):
    e = plan.e
    lines = []
    buffers = [p for p in e.params if p.kind == "buffer"]
    # Sizes a const picture gives come first: other buffers of the call may need them.
    for b in buffers:
        lines += picture_size_defaults(plan, b)
    counted_later = {b.extent.length for b in buffers} | {b.extent.row_pixels for b in buffers}
    for p in e.params:
        n = py_arg(p.name)
        if p.kind == "int" and p.name not in plan.derived and p.name not in counted_later:
            lines.append(f"{n} = _rt.integer({n}, \"{n}\", \"{p.ctype}\")")
        elif p.kind == "float":
            lines.append(f"{n} = float({n})")
        elif p.kind in ("text", "path"):
            lines.append(f"{n} = _rt.text({n}, \"{n}\")")
        elif p.kind == "handle":
            lines.append(f"{n} = {n} if {n} is None or isinstance({n}, int) else ctypes.addressof({n})")
    for b in buffers:
        x = b.extent
        n = py_arg(b.name)
        writable = "False" if b.const else "True"
        if x.rule == "length":
            ln = py_arg(x.length)
            lines.append(f"if {ln} is None:")
            lines.append(f"    if {n} is None:")
            lines.append(f"        raise TypeError(\"give {n} or {ln}\")")
            lines.append(f"    {ln} = {n}.nbytes")
            lines.append(f"{ln} = _rt.integer({ln}, \"{ln}\", \"{e.param(x.length).ctype}\")")
            lines.append(f"{n}, _{b.name}_address = _rt.data({n}, \"{n}\", {writable}, {ln})")
        elif x.rule == "rows":
            rows, columns = state_or_arg(x.rows), state_or_arg(x.columns)
            lines.append(f"{n}, _{b.name}_address, _{b.name}_step = _rt.rows({n}, \"{n}\", {writable}, "
                         f"{x.pixel_bytes}, {rows}, {columns})")
        elif x.rule in ("packed", "image"):
            if x.rule == "image":
                h, w = "_rt.state.image_height", "_rt.state.image_width"
            else:
                h, w = py_arg(x.height), py_arg(x.width)
            lines.append(f"{n}, _{b.name}_address = _rt.packed({n}, \"{n}\", {writable}, {x.pixel_bytes}, {h}, {w})")
        elif x.rule == "rect":
            rp = py_arg(x.row_pixels)
            lines.append(f"if {rp} is None:")
            lines.append(f"    {rp} = _rt.shape_of({n}, \"{n}\", None, None)[1]")
            lines.append(f"{rp} = _rt.integer({rp}, \"{rp}\", \"{e.param(x.row_pixels).ctype}\")")
            lines.append(f"{n}, _{b.name}_address = _rt.rect({n}, \"{n}\", {writable}, {x.pixel_bytes}, "
                         f"{py_arg(x.x)}, {py_arg(x.y)}, {py_arg(x.width)}, {py_arg(x.height)}, {rp})")
        elif x.rule == "one":
            lines.append(f"{n}, _{b.name}_address = _rt.one({n}, \"{n}\", {writable}, {NUMPY[b.base]})")
    args = []
    for p in e.params:
        n = py_arg(p.name)
        if p.name in plan.derived:
            args.append(plan.derived[p.name])
        elif p.kind == "buffer":
            args.append(f"_{p.name}_address")
        else:
            args.append(n)
    check = "LastError" not in e.name
    call = f"_lib.{e.name}({', '.join(args)})"
    if check:
        call = f"_rt.checked(_lib.{e.name}, \"{e.short}\"{''.join(', ' + a for a in args)})"
    lines.append(f"_result = {call}")
    for field, (how, arg) in orvdecl.STATE_UPDATES.get(e.name, {}).items():
        lines.append(f"_rt.state.{field} = _rt.{how}({py_arg(arg)})")
    if e.name in orvdecl.IMAGE_MADE:
        lines.append("_rt.state.image_exists = 1")
    if e.name in orvdecl.IMAGE_RELEASED:
        lines.append("_rt.state.image_exists = 0")
    returned = []
    if e.ret_kind == "text":
        returned.append("_rt.result_text(_result)")
    elif e.ret_kind != "void":
        returned.append("_result")
    returned += [py_arg(b.name) for b in buffers if not b.const]
    if len(returned) == 1:
        lines.append(f"return {returned[0]}")
    elif returned:
        lines.append(f"return {', '.join(returned)}")
    return lines


def docstring(plan):
    e = plan.e
    text = e.comment or f"{e.name}."
    returned = []
    if e.ret_kind != "void":
        returned.append(f"the result ({e.ret})")
    for b in e.params:
        if b.kind == "buffer" and not b.const:
            returned.append(f"{py_arg(b.name)} (made when not given)")
    note = f"\n\n{e.name}{'; returns ' + ', '.join(returned) if returned else ''}."
    doc = (text + note).replace("\\", "\\\\").replace('"""', "'''")
    return ['"""' + doc.replace("\n", "\n    ") + '\n    """']


def main():
    header, output = sys.argv[1:3]
    exports = orvdecl.read_header(header)
    names = [py_name(e.name) for e in exports]
    if len(set(names)) != len(names):
        raise SystemExit("gen_python: two exports have the same snake-case name")
    out = [
        '"""The exports of orvcore.h, generated from it by tools/codegen/gen_python.py; do not edit."""',
        "import ctypes",
        "",
        "import numpy",
        "",
        "from . import _runtime as _rt",
        "",
        "_lib = _rt.lib",
        "",
        "EXPORTS = (",
    ]
    out += [f"    \"{e.name}\"," for e in exports]
    out += [")", "", "__all__ = ["]
    out += [f"    \"{n}\"," for n in names]
    out += ["]", ""]
    for e in exports:
        out.append(f"_lib.{e.name}.argtypes = [{', '.join(argtype(p) for p in e.params)}]")
        out.append(f"_lib.{e.name}.restype = {restype(e)}")
    out.append("")
    for e in exports:
        plan = Plan(e)
        out.append("")
        out.append(f"def {py_name(e.name)}({', '.join(plan.signature())}):")
        out += ["    " + line for line in docstring(plan)]
        out += ["    " + line for line in body(plan)]
        out.append("")
    with open(output, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
