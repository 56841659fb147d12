#!/usr/bin/env python3
"""The generators take any export a header declares.

Usage: codegen_test.py CODEGEN_DIR TRACE_DIR HEADER C_COMPILER WORKDIR

A header of declarations in shapes orvcore.h does not have yet (wrapped over lines, double,
a byte block with its length, a text buffer with its capacity, a value written through a
pointer, an object pointer, a pointer result) goes through the recorder's, the replay's and
the binding's generators; the C they write must compile without a warning, and the Python
must take the arguments the conventions say. The real header must read completely."""
import ast
import os
import subprocess
import sys

codegen, trace_dir, header, cc, work = sys.argv[1:6]
sys.path.insert(0, codegen)
import orvdecl  # noqa: E402

failures = []


def check(ok, what):
    print(f"  {what:70} {'ok' if ok else 'FAILED'}")
    if not ok:
        failures.append(what)


SYNTHETIC = """#ifndef ORVCORE_H
#define ORVCORE_H
#include <stdint.h>
#define ORV_CALL
#if defined(ORV_BUILDING_LIBRARY)
#  define ORV_EXPORT __attribute__((visibility("default")))
#else
#  define ORV_EXPORT
#endif
struct Scanner;
/* A call of 21 values, as effects take them. */
ORV_EXPORT void ORV_CALL ORV_IPLImageProcess(int32_t unused1, const char* effectName, int32_t n3, int32_t p1,
                                             int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6,
                                             int32_t n10, int32_t n11, int32_t f12, int32_t f13, int32_t unused14,
                                             int32_t unused15, int32_t unused16, int32_t unused17, int32_t red,
                                             int32_t green, int32_t blue, const char* scriptPath);
ORV_EXPORT double ORV_CALL ORV_GetZoomFactor(double bias, float scale);
ORV_EXPORT int32_t ORV_CALL ORV_PutClipboard(const void* data, int32_t dataLength);
ORV_EXPORT int32_t ORV_CALL ORV_GetScannerName(char* name, int32_t nameCapacity);
ORV_EXPORT void ORV_CALL ORV_GetFrameCount(int32_t* count);
ORV_EXPORT struct Scanner* ORV_CALL ORV_OpenScanner(struct Scanner* previous, void* window);
ORV_EXPORT uint8_t ORV_CALL ORV_WriteFramePDF(const uint8_t* rgb, int32_t width, int32_t height, const char* pdfPath);
ORV_EXPORT void ORV_CALL ORV_SetSize(int32_t size);
ORV_EXPORT void ORV_CALL ORV_GetRGBA64Layer(uint8_t* rgba64, int32_t rowStep, int32_t layer);
ORV_EXPORT void ORV_CALL ORV_SaveMask(uint8_t* rgb, int32_t rowStep);
ORV_EXPORT int32_t ORV_CALL ORV_GetLayerCount(void);
ORV_EXPORT const char* ORV_CALL ORV_GetLastError(void);
ORV_EXPORT void ORV_CALL ORV_SetLastError(const char* text);
#endif
"""

os.makedirs(work, exist_ok=True)
synthetic = os.path.join(work, "orvcore.h")
with open(synthetic, "w") as f:
    f.write(SYNTHETIC)

real = orvdecl.read_header(header)
check(len(real) > 150 and all(p.kind for e in real for p in e.params), "the real header reads completely")
check(all(p.extent is not None for e in real for p in e.params if p.kind == "buffer"),
      "every host buffer of the real header has a size rule")

exports = {e.name: e for e in orvdecl.read_header(synthetic)}
kinds = {n: [(p.name, p.kind, p.extent.rule if p.extent else "") for p in e.params] for n, e in exports.items()}
check(len(exports["ORV_IPLImageProcess"].params) == 21 and kinds["ORV_IPLImageProcess"][20][1] == "path",
      "a declaration wrapped over lines, its script path a path")
check(kinds["ORV_PutClipboard"][0] == ("data", "buffer", "length"), "a byte block takes its length from beside it")
check(kinds["ORV_GetScannerName"][0] == ("name", "buffer", "length"), "so does a text buffer, from its capacity")
check(kinds["ORV_GetFrameCount"][0] == ("count", "buffer", "one"), "a value written through a pointer is one value")
check([k[1] for k in kinds["ORV_OpenScanner"]] == ["handle", "handle"] and exports["ORV_OpenScanner"].ret_kind == "handle",
      "an object pointer and a window are handles")
check(kinds["ORV_WriteFramePDF"][0][2] == "packed" and kinds["ORV_WriteFramePDF"][3][1] == "path",
      "a packed picture and a PDF path")

record_c, replay_c = os.path.join(work, "record_calls.c"), os.path.join(work, "replay_calls.c")
subprocess.run([sys.executable, os.path.join(codegen, "gen_trace.py"), synthetic, record_c, replay_c], check=True)
for source, defines in ((record_c, ["-DORV_BUILDING_LIBRARY"]), (replay_c, [])):
    run = subprocess.run([cc, "-std=gnu11", "-Wall", "-Wextra", "-Werror", "-pedantic", "-fsyntax-only", *defines,
                          "-I", work, "-I", trace_dir, source], capture_output=True, text=True)
    check(run.returncode == 0, f"{os.path.basename(source)} compiles without a warning")
    if run.returncode != 0:
        print(run.stderr[:3000])

python_out = os.path.join(work, "_exports.py")
subprocess.run([sys.executable, os.path.join(codegen, "gen_python.py"), synthetic, python_out], check=True)
tree = ast.parse(open(python_out).read())
signature = {f.name: [a.arg for a in f.args.args] for f in tree.body if isinstance(f, ast.FunctionDef)}
check(signature["put_clipboard"] == ["data", "data_length"], "Python: a block's length defaults to the array's")
check(signature["get_scanner_name"] == ["name", "name_capacity"], "Python: an output buffer is made when not given")
check(signature["open_scanner"] == ["previous", "window"] and signature["get_zoom_factor"] == ["bias", "scale"],
      "Python: handles and floating point")
check(signature["write_frame_pdf"] == ["rgb", "pdf_path", "width", "height"],
      "Python: a picture's width and height default to the array's")

print(f"codegen: {len(failures)} check(s) failed" if failures else "codegen: all checks passed")
sys.exit(1 if failures else 0)
