"""The import table and the version resource of a PE image: the parts of the
PE reader's Image (pe_image.py) that read them, over its headers
(directory, read, string_at, offset, data).
"""

import struct

from pe_format import IMPORT_DIRECTORY, PE32_PLUS_MAGIC, RESOURCE_DIRECTORY, RT_VERSION, VS_FIXEDFILEINFO_SIGNATURE
from pe_format import Import, NotPe, u16


class ImportTable:
    def imports(self):
        """The import table as the loader reads it, in its order: an Import for
        each function of each DLL, or [] when the image imports nothing.

        IMAGE_IMPORT_DESCRIPTOR is 20 bytes (lookup table, time stamp,
        forwarder chain, DLL name, address table); one whose three addresses
        are zero ends the list. The lookup table has an entry of a pointer's
        size (4 bytes in PE32, 8 in PE32+) per function and a zero entry at
        its end: with the top bit set, the low 16 bits are an ordinal; else
        the low 31 bits are the address of a hint (16 bits) and the name. A
        linker that leaves the lookup table out has the address table, which
        holds the same entries in the file, read instead. Raises NotPe when
        a part of the table is not in the file."""
        found = self.directory(IMPORT_DIRECTORY)
        if found is None:
            return []
        size, pattern = (8, "<Q") if self.magic == PE32_PLUS_MAGIC else (4, "<I")
        by_ordinal = 1 << (8 * size - 1)

        def block(address, length, what):
            data = self.read(address, length)
            if data is None:
                raise NotPe(f"the import table's {what} at {address:#x} is not in the file")
            return data

        table = []
        descriptor = found[0]
        while True:
            lookup, _, _, name, addresses = struct.unpack("<5I", block(descriptor, 20, "descriptor"))
            if (lookup, name, addresses) == (0, 0, 0):
                return table
            dll = self.string_at(name)
            entry = lookup or addresses
            while True:
                (value,) = struct.unpack(pattern, block(entry, size, f"entry of {dll}"))
                if value == 0:
                    break
                if value & by_ordinal:
                    table.append(Import(dll, None, None, value & 0xFFFF))
                else:
                    hint_at = value & 0x7FFFFFFF
                    table.append(Import(dll, self.string_at(hint_at + 2), u16(block(hint_at, 2, "hint"), 0), None))
                entry += size
            descriptor += 20


class VersionResource:
    def resource_root(self):
        """The file offset of the resource directory's root table, or None."""
        found = self.directory(RESOURCE_DIRECTORY)
        return self.offset(found[0]) if found else None

    def resource_entries(self, table):
        """The entries of the resource directory table at file offset TABLE,
        in order: (id, target, named). IMAGE_RESOURCE_DIRECTORY holds its named
        entries, then its id entries, 8 bytes each; a target with the top bit
        set is a subdirectory, at that offset (top bit cleared) from the root
        table, else a data entry."""
        named, ids = u16(self.data, table + 12), u16(self.data, table + 14)
        return [struct.unpack_from("<II", self.data, table + 16 + 8 * i) + (i < named,) for i in range(named + ids)]

    def file_version(self):
        """The four numbers of the fixed part of the version resource
        (VS_FIXEDFILEINFO's file version: major, minor, patch, build) of the
        first RT_VERSION resource, or None when the image has none."""
        root = self.resource_root()
        if root is None:
            return None

        def first_entry(table, wanted_id=None):
            for name, target, named in self.resource_entries(table):
                if wanted_id is None or (not named and name == wanted_id):
                    return target
            return None

        target = first_entry(root, RT_VERSION)
        # Type, then name, then language: two subdirectories down to the data entry.
        for _ in range(2):
            if target is None or not target & 0x80000000:
                return None
            target = first_entry(root + (target & 0x7FFFFFFF))
        if target is None or target & 0x80000000:
            return None
        address, size = struct.unpack_from("<II", self.data, root + target)
        block = self.read(address, size)
        # VS_VERSIONINFO: three WORDs and the key "VS_VERSION_INFO" in UTF-16
        # with its NUL, then VS_FIXEDFILEINFO on the next 32-bit boundary.
        key = "VS_VERSION_INFO\0".encode("utf-16-le")
        if block is None or block[6 : 6 + len(key)] != key:
            raise NotPe("the version resource does not start with VS_VERSION_INFO")
        fixed = (6 + len(key) + 3) & ~3
        signature, _, most, least = struct.unpack_from("<IIII", block, fixed)
        if signature != VS_FIXEDFILEINFO_SIGNATURE:
            raise NotPe(f"the version resource has no VS_FIXEDFILEINFO (signature {signature:#x})")
        return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)
