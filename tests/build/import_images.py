"""Images made byte by byte for pe_imports_test.py: a PE32 or PE32+ image
whose one section holds a given import table (build), and the table that the
PE reader must read from it (expected).
"""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_image import MACHINE_AMD64, MACHINE_I386, PE32_MAGIC, PE32_PLUS_MAGIC, Import  # noqa: E402

SECTION_ADDRESS, SECTION_AT = 0x1000, 0x400


def build(plus, dlls, lookup_table=True, import_directory=SECTION_ADDRESS):
    """A PE32 (or PE32+ when PLUS) image whose one section holds the import
    table of DLLS, [(dll, [name or ordinal, ...])]: the descriptors, then each
    DLL's lookup and address tables, then the hints and names. Hint i is
    given to the i-th name. Subsystem 2 (GUI), subsystem version 5.02."""
    size, pattern = (8, "<Q") if plus else (4, "<I")
    flag = 1 << (8 * size - 1)
    descriptors_size = 20 * (len(dlls) + 1)
    tables_at = SECTION_ADDRESS + descriptors_size
    # Where each DLL's two tables start; the strings come after all tables.
    tables = []
    at = tables_at
    for _, functions in dlls:
        tables.append((at, at + size * (len(functions) + 1)))
        at += 2 * size * (len(functions) + 1)
    strings = bytearray()
    strings_at = at

    def string(data):
        address = strings_at + len(strings)
        strings.extend(data)
        if len(strings) % 2:
            strings.append(0)
        return address

    descriptors = bytearray()
    entries = bytearray()
    hint = 0
    for (dll, functions), (lookup, addresses) in zip(dlls, tables):
        name = string(dll.encode("ascii") + b"\0")
        descriptors += struct.pack("<5I", lookup if lookup_table else 0, 0, 0, name, addresses)
        values = []
        for function in functions:
            if isinstance(function, int):
                values.append(flag | function)
            else:
                values.append(string(struct.pack("<H", hint) + function.encode("ascii") + b"\0"))
                hint += 1
        table = b"".join(struct.pack(pattern, value) for value in values + [0])
        entries += (table if lookup_table else bytes(len(table))) + table
    section = descriptors + bytes(20) + entries + strings

    optional_size = (112 if plus else 96) + 16 * 8
    headers = bytearray(SECTION_AT)
    headers[0:2] = b"MZ"
    struct.pack_into("<I", headers, 0x3C, 0x40)
    headers[0x40:0x44] = b"PE\0\0"
    coff = 0x44
    struct.pack_into("<HHIIIHH", headers, coff, MACHINE_AMD64 if plus else MACHINE_I386, 1, 0, 0, 0, optional_size,
                     0x0102)
    optional = coff + 20
    struct.pack_into("<H", headers, optional, PE32_PLUS_MAGIC if plus else PE32_MAGIC)
    struct.pack_into("<HH", headers, optional + 48, 5, 2)
    struct.pack_into("<H", headers, optional + 68, 2)
    directories = optional + (112 if plus else 96)
    struct.pack_into("<I", headers, directories - 4, 16)
    if import_directory:
        struct.pack_into("<II", headers, directories + 8, import_directory, descriptors_size)
    table = optional + optional_size
    struct.pack_into("<8sIIII", headers, table, b".idata", len(section), SECTION_ADDRESS, len(section), SECTION_AT)
    struct.pack_into("<I", headers, table + 36, 0xC0000040)
    return bytes(headers + section)


def expected(dlls):
    found, hint = [], 0
    for dll, functions in dlls:
        for function in functions:
            if isinstance(function, int):
                found.append(Import(dll, None, None, function))
            else:
                found.append(Import(dll, function, hint, None))
                hint += 1
    return found
