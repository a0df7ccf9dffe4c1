"""The headers, data directories and sections of a PE32 or PE32+ image, read
straight from its bytes, its import table, its version resource, its checksum
and its Authenticode certificate table: for the build checks that look inside
the programs (tests/build/) and for the release archive, which takes its
version from the programs and ships them signed where there is a signature
(scripts/lib/release.py, scripts/lib/signatures.py).

Raises NotPe when the bytes are no PE image, or its headers are cut short.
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


class Section:
    def __init__(self, name, address, virtual_size, raw_size, raw_at, characteristics, data):
        self.name = name
        self.address = address
        self.virtual_size = virtual_size
        self.raw_size = raw_size
        self.raw_at = raw_at
        self.characteristics = characteristics
        # What the file holds of the section: the loader fills the rest of
        # its virtual size with zeros, and the file's padding is not loaded.
        self.bytes = data[raw_at : raw_at + min(raw_size, virtual_size)]

    def executable(self):
        return bool(self.characteristics & SCN_MEM_EXECUTE)

    def writable(self):
        return bool(self.characteristics & SCN_MEM_WRITE)


class Image:
    def __init__(self, data):
        try:
            self._read(data)
        except struct.error:
            raise NotPe("truncated PE headers")

    def _read(self, data):
        if data[:2] != b"MZ":
            raise NotPe("no MZ header")
        self.data = data
        pe = u32(data, 0x3C)
        if data[pe : pe + 4] != b"PE\0\0":
            raise NotPe("no PE signature")
        coff = pe + 4
        self.machine = u16(data, coff)
        section_count = u16(data, coff + 2)
        self.stamp = u32(data, coff + 4)
        optional_size = u16(data, coff + 16)
        self.file_characteristics = u16(data, coff + 18)
        optional = coff + 20
        self.magic = u16(data, optional)
        if self.magic == PE32_MAGIC:
            self.image_base = u32(data, optional + 28)
            directories = optional + 96
        elif self.magic == PE32_PLUS_MAGIC:
            self.image_base = struct.unpack_from("<Q", data, optional + 24)[0]
            directories = optional + 112
        else:
            raise NotPe(f"unknown optional header magic {self.magic:#x}")
        self.checksum_at = optional + 64
        self.checksum = u32(data, self.checksum_at)
        self.subsystem = u16(data, optional + 68)
        # MajorSubsystemVersion and MinorSubsystemVersion: the oldest system
        # whose loader starts the program.
        self.subsystem_version = (u16(data, optional + 48), u16(data, optional + 50))
        self.dll_characteristics = u16(data, optional + 70)
        self.directories_at = directories
        count = u32(data, directories - 4)
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
        table = optional + optional_size
        self.sections = []
        for i in range(section_count):
            name, virtual_size, address, raw_size, raw_at = struct.unpack_from("<8sIIII", data, table + 40 * i)
            characteristics = u32(data, table + 40 * i + 36)
            self.sections.append(
                Section(name.rstrip(b"\0").decode("ascii", "replace"), address, virtual_size, raw_size, raw_at,
                        characteristics, data))

    def directory(self, index):
        """(address, size) of a data directory, or None when it is empty."""
        if index >= len(self.directories) or self.directories[index][0] == 0:
            return None
        return self.directories[index]

    def offset(self, address):
        """The file offset of the byte at relative virtual ADDRESS."""
        for section in self.sections:
            if section.address <= address < section.address + max(section.virtual_size, section.raw_size):
                return section.raw_at + address - section.address
        raise NotPe(f"address {address:#x} is in no section")

    def read(self, address, size):
        """SIZE bytes at relative virtual ADDRESS as the file holds them, or
        None when they are not all in one section's bytes."""
        for section in self.sections:
            if section.address <= address and address + size <= section.address + len(section.bytes):
                at = address - section.address
                return section.bytes[at : at + size]
        return None

    def string_at(self, address):
        """The NUL-terminated ASCII string at relative virtual ADDRESS; raises
        NotPe when it does not end inside the section's bytes in the file."""
        for section in self.sections:
            if section.address <= address < section.address + len(section.bytes):
                at = address - section.address
                end = section.bytes.find(b"\0", at)
                if end == -1:
                    break
                return section.bytes[at:end].decode("ascii", "replace")
        raise NotPe(f"no string at address {address:#x} in the sections' bytes")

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

    def computed_checksum(self):
        """The PE image checksum: 16-bit one's-complement-style sum of the file
        with the checksum field counted as 0, plus the file's length."""
        data = bytearray(self.data)
        data[self.checksum_at : self.checksum_at + 4] = bytes(4)
        if len(data) % 2:
            data.append(0)
        total = sum(struct.unpack(f"<{len(data) // 2}H", data))
        while total > 0xFFFF:
            total = (total & 0xFFFF) + (total >> 16)
        return total + len(self.data)

    def certificate_table(self):
        """(file offset, size) of the Authenticode certificate table, or None
        when the image is not signed. Unlike the other data directories, the
        security directory gives a file offset, not an address: the table is
        not loaded."""
        if SECURITY_DIRECTORY >= len(self.directories) or self.directories[SECURITY_DIRECTORY] == (0, 0):
            return None
        return self.directories[SECURITY_DIRECTORY]

    def without_signature(self):
        """The bytes of the image with its signature taken off, as they were
        before it was signed: signing appends the certificate table at the
        end of the file (after padding the file to a multiple of 8 bytes),
        points the security directory at it and writes the checksum again.
        This cuts the file at the table, zeroes the directory entry and
        computes the checksum again, so it gives back a program whose length
        was a multiple of 8 and whose checksum was right (as the linker
        writes it) byte for byte. An image without a signature comes back
        as it is."""
        table = self.certificate_table()
        if table is None:
            return self.data
        at, size = table
        if at + size != len(self.data):
            raise NotPe(f"the certificate table ({size} bytes at {at:#x}) does not end the file ({len(self.data)} bytes)")
        entry = self.directories_at + 8 * SECURITY_DIRECTORY
        unsigned = bytearray(self.data[:at])
        unsigned[entry : entry + 8] = bytes(8)
        checksum = Image(bytes(unsigned)).computed_checksum()
        unsigned[self.checksum_at : self.checksum_at + 4] = struct.pack("<I", checksum)
        return bytes(unsigned)

    def code_sections(self):
        return [section for section in self.sections if section.executable()]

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


def version_text(numbers):
    """A release's version as it is written in names: major.minor.patch, and
    .build after it only when the build number is not 0 (1.2.0.0 -> "1.2.0")."""
    shown = numbers if numbers[3] else numbers[:3]
    return ".".join(str(n) for n in shown)
