#!/usr/bin/env python3
"""Writes the recorder's interposing exports and the replay's calls from the header.

Usage: gen_trace.py HEADER RECORD_C REPLAY_C

RECORD_C defines every export of the header: each records its call and its arguments, calls
the engine's own export and records what came out. REPLAY_C holds one function per export
that reads a trace line's arguments, calls the export and hands the result over to be
checked; and the table of them, sorted by name."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orvdecl  # noqa: E402

HEADER_NOTE = "/* Generated from include/orvcore.h by tools/codegen/gen_trace.py; do not edit. */\n"


def declaration(e):
    args = ", ".join(f"{p.ctype} {p.name}" for p in e.params) or "void"
    return f"ORV_EXPORT {e.ret} ORV_CALL {e.name}({args})"


def pointer_typedef(e, name):
    args = ", ".join(p.ctype for p in e.params) or "void"
    return f"typedef {e.ret}(ORV_CALL* {name})({args});"


def extent_expression(e, p, state):
    x = p.extent

    def arg_or_state(name):
        return f"{state}.{name}" if name in orvdecl.STATE_FIELDS else name

    if x.rule == "length":
        return f"trace_extent_bytes({x.length})"
    if x.rule == "rect":
        return f"trace_extent_rect({x.x}, {x.y}, {x.width}, {x.height}, {x.row_pixels}, {x.pixel_bytes})"
    if x.rule == "rows":
        return f"trace_extent_rows({x.step}, {arg_or_state(x.rows)}, (int64_t){arg_or_state(x.columns)} * {x.pixel_bytes})"
    if x.rule == "packed":
        return f"trace_extent_packed({x.width}, {x.height}, {x.pixel_bytes})"
    if x.rule == "image":
        return f"trace_extent_packed({state}.image_width, {state}.image_height, {x.pixel_bytes})"
    if x.rule == "one":
        return f"trace_extent_bytes({x.pixel_bytes})"
    raise ValueError(x.rule)


def state_updates(e, state, indent="    "):
    lines = []
    for field, (how, arg) in orvdecl.STATE_UPDATES.get(e.name, {}).items():
        fn = "trace_side" if how == "side" else "trace_count"
        lines.append(f"{indent}{state}.{field} = {fn}({arg});")
    if e.name in orvdecl.IMAGE_MADE:
        lines.append(f"{indent}{state}.image_exists = 1;")
    if e.name in orvdecl.IMAGE_RELEASED:
        lines.append(f"{indent}{state}.image_exists = 0;")
    return lines


def call_and_result(e, call, runtime, handle):
    """The call, and its result handed to the runtime's trace_result_KIND / replay_result_KIND."""
    if e.ret == "void":
        return [f"    {call};"]
    return [f"    {e.ret} const result = {call};", f"    {runtime}_result_{e.ret_kind}({handle}, result);"]


def record_function(e):
    out = [declaration(e) + " {"]
    call_args = ", ".join(p.name for p in e.params)
    out.append(f"    {pointer_typedef(e, 'Engine')}")
    out.append("    static Engine engine;")
    out.append("    TraceCall c;")
    out.append("    if (engine == NULL) {")
    out.append(f"        void* f = trace_resolve(\"{e.name}\", (TraceFunction){e.name});")
    out.append("        memcpy(&engine, &f, sizeof f);")
    out.append("    }")
    if e.ret == "void":
        out.append(f"    if (!trace_begin(&c, \"{e.name}\")) {{")
        out.append(f"        engine({call_args});")
        out.append("        return;")
        out.append("    }")
    else:
        out.append(f"    if (!trace_begin(&c, \"{e.name}\")) return engine({call_args});")
    if e.name in orvdecl.IMAGE_MADE + orvdecl.IMAGE_RELEASED:
        out.append("    trace_checkpoint();")
    for p in e.params:
        if p.kind == "int":
            fn = "trace_uint" if p.ctype.startswith("u") or p.ctype == "unsigned" else "trace_int"
            out.append(f"    {fn}(&c, {p.name});")
        elif p.kind == "float":
            out.append(f"    trace_float(&c, {p.name});")
        elif p.kind == "text":
            out.append(f"    trace_text(&c, {p.name});")
        elif p.kind == "path":
            out.append(f"    trace_path(&c, {p.name});")
        elif p.kind == "handle":
            out.append(f"    trace_handle(&c, {p.name});")
        elif p.kind == "buffer":
            written = 0 if p.const else 1
            out.append(f"    trace_buffer(&c, {p.name}, {written}, {extent_expression(e, p, 'trace_state')});")
    out.append("    trace_call(&c);")
    out += call_and_result(e, f"engine({call_args})", "trace", "&c")
    out += state_updates(e, "trace_state")
    out.append("    trace_end(&c);")
    if e.ret != "void":
        out.append("    return result;")
    out.append("}")
    return "\n".join(out)


def replay_function(e):
    out = [f"static void call_{e.name}(Replay* r) {{"]
    for i, p in enumerate(e.params):
        if p.kind == "int":
            out.append(f"    const {p.ctype} {p.name} = ({p.ctype})replay_int(r, {i});")
        elif p.kind == "float":
            out.append(f"    const {p.ctype} {p.name} = ({p.ctype})replay_float(r, {i});")
        elif p.kind == "text":
            out.append(f"    const char* {p.name} = replay_text(r, {i});")
        elif p.kind == "path":
            out.append(f"    const char* {p.name} = replay_path(r, {i});")
        elif p.kind == "handle":
            out.append(f"    {p.ctype} {p.name} = ({p.ctype})replay_handle(r, {i});")
    for i, p in enumerate(e.params):
        if p.kind == "buffer":
            out.append(f"    replay_buffer(r, {i}, {extent_expression(e, p, 'replay_state')});")
    out.append("    if (!replay_ready(r)) return;")
    args = []
    for i, p in enumerate(e.params):
        args.append(f"({p.ctype})replay_pointer(r, {i})" if p.kind == "buffer" else p.name)
    out += call_and_result(e, f"{e.name}({', '.join(args)})", "replay", "r")
    out += state_updates(e, "replay_state")
    out.append("}")
    return "\n".join(out)


def main():
    header, record_c, replay_c = sys.argv[1:4]
    exports = orvdecl.read_header(header)
    with open(record_c, "w") as f:
        f.write(HEADER_NOTE)
        f.write("#include <string.h>\n\n#include <orvcore.h>\n\n#include \"record.h\"\n\n")
        for e in exports:
            f.write(record_function(e) + "\n\n")
    with open(replay_c, "w") as f:
        f.write(HEADER_NOTE)
        f.write("#include <orvcore.h>\n\n#include \"replay_internal.h\"\n\n")
        for e in exports:
            f.write(replay_function(e) + "\n\n")
        f.write("const ReplayEntry replay_entries[] = {\n")
        for e in sorted(exports, key=lambda e: e.name):
            f.write(f"    {{\"{e.name}\", {len(e.params)}, call_{e.name}}},\n")
        f.write("};\n")
        f.write(f"const int replay_entry_count = {len(exports)};\n")


if __name__ == "__main__":
    main()
