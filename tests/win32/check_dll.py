#!/usr/bin/env python3
"""Reads orvcore.dll's PE headers itself and checks what a Windows host relies on:

  check_dll.py exports DLL HEADER   the export table holds exactly the header's functions under
                                    their decorated __stdcall names, "_ORV_Name@N", N the bytes
                                    of the arguments as the header declares them
  check_dll.py imports DLL          the DLL imports from system DLLs only (the C++ runtime is
                                    inside it), is a 32-bit x86 DLL and is large-address-aware
"""
import re
import struct
import sys

# DLLs every Windows installation has; anything else would have to ship beside orvcore.dll.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
    "oleaut32.dll", "comdlg32.dll", "winmm.dll", "ws2_32.dll", "bcrypt.dll", "ntdll.dll",
}
# Argument sizes on 32-bit Windows, each rounded up to the 4-byte slot __stdcall pushes.
ARGUMENT_BYTES = {"int32_t": 4, "uint32_t": 4, "int": 4, "float": 4, "double": 8, "int64_t": 8, "uint64_t": 8}


class Pe:
    def __init__(self, path):
        self.data = open(path, "rb").read()
        if self.data[:2] != b"MZ":
            raise SystemExit(f"{path}: not a PE file")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise SystemExit(f"{path}: no PE signature")
        self.machine, sections, _, _, _, optional_size, self.characteristics = struct.unpack_from(
            "<HHIIIHH", self.data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", self.data, optional)[0]
        directories = optional + 96  # PE32: the data directories start 96 bytes in
        self.export_rva, _ = struct.unpack_from("<II", self.data, directories)
        self.import_rva, _ = struct.unpack_from("<II", self.data, directories + 8)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, vsize, va, rawsize, rawptr = struct.unpack_from("<8sIIII", self.data, table + 40 * i)
            self.sections.append((va, max(vsize, rawsize), rawptr))

    def offset(self, rva):
        for va, size, raw in self.sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise SystemExit(f"RVA {rva:#x} lies in no section")

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def exports(self):
        if self.export_rva == 0:
            return []
        d = self.offset(self.export_rva)
        names, name_table = struct.unpack_from("<II", self.data, d + 24)[0], struct.unpack_from("<I", self.data, d + 32)[0]
        return [self.string(struct.unpack_from("<I", self.data, self.offset(name_table) + 4 * i)[0]) for i in range(names)]

    def imports(self):
        dlls = []
        d = self.offset(self.import_rva)
        while True:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, d)
            if name == 0 and thunks == 0:
                return dlls
            dlls.append(self.string(name))
            d += 20


def declared_exports(header):
    text = open(header).read()
    names = set()
    for name, parameters in re.findall(r"ORV_EXPORT[^;]*?ORV_CALL\s+(ORV_\w+)\s*\(([^)]*)\)\s*;", text):
        parameters = " ".join(parameters.split())
        size = 0
        if parameters != "void":
            for p in parameters.split(","):
                kind = re.sub(r"\s*\w+$", "", p.strip()).replace("const ", "").replace(" *", "*")
                if kind.endswith("*"):
                    size += 4
                elif kind in ARGUMENT_BYTES:
                    size += ARGUMENT_BYTES[kind]
                else:
                    raise SystemExit(f"{name}: no size known for '{kind}'")
        names.add(f"_{name}@{size}")
    return names


def check_exports(dll, header):
    exported = Pe(dll).exports()
    declared = declared_exports(header)
    duplicates = sorted({e for e in exported if exported.count(e) > 1})
    missing, extra = sorted(declared - set(exported)), sorted(set(exported) - declared)
    for what, names in (("declared but not exported", missing), ("exported but not declared", extra),
                        ("exported twice", duplicates)):
        if names:
            print(f"{what}: {' '.join(names)}")
    print(f"{len(declared)} declared, {len(exported)} exported")
    return not (missing or extra or duplicates)


def check_imports(dll):
    pe = Pe(dll)
    ok = True
    if pe.machine != 0x14C or pe.magic != 0x10B:
        print(f"not a 32-bit x86 image (machine {pe.machine:#x}, optional header {pe.magic:#x})")
        ok = False
    if not pe.characteristics & 0x2000:
        print("not a DLL")
        ok = False
    if not pe.characteristics & 0x0020:
        print("not large-address-aware")
        ok = False
    dlls = pe.imports()
    foreign = [d for d in dlls if d.lower() not in SYSTEM_DLLS]
    if foreign:
        print("imports from DLLs that are not the system's:", " ".join(foreign))
        ok = False
    print("imports:", " ".join(dlls))
    return ok


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "exports":
        sys.exit(0 if check_exports(sys.argv[2], sys.argv[3]) else 1)
    if len(sys.argv) == 3 and sys.argv[1] == "imports":
        sys.exit(0 if check_imports(sys.argv[2]) else 1)
    print(__doc__)
    sys.exit(2)
