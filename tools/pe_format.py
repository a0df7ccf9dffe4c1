"""The constants and the little-endian readers of the PE format, for the PE
reader (pe_image.py, which offers them all again).
"""

import collections
import struct

MACHINE_I386, MACHINE_AMD64 = 0x14C, 0x8664
PE32_MAGIC, PE32_PLUS_MAGIC = 0x10B, 0x20B
SCN_MEM_EXECUTE, SCN_MEM_WRITE = 0x20000000, 0x80000000
RT_VERSION = 16
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD
# Data directory indexes.
EXPORT_DIRECTORY, RESOURCE_DIRECTORY, SECURITY_DIRECTORY, BASE_RELOCATION_DIRECTORY = 0, 2, 4, 5
IMPORT_DIRECTORY = 1
DEBUG_DIRECTORY, LOAD_CONFIG_DIRECTORY = 6, 10


class NotPe(Exception):
    pass


# One imported function: the DLL as the import table names it, and either
# its NAME (with the HINT, the loader's first guess of its index in the DLL's
# export names) or, imported by ordinal, NAME None and its ORDINAL.
Import = collections.namedtuple("Import", "dll name hint ordinal")


def u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]
