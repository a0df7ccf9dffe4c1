"""The headers, data directories and sections of a PE32 or PE32+ image, read
straight from its bytes, for the build checks that look inside the programs
(pe_stamp_test.py, hardening_check.py).

Raises NotPe when the bytes are no PE image, or its headers are cut short.
"""

import struct

MACHINE_I386, MACHINE_AMD64 = 0x14C, 0x8664
PE32_MAGIC, PE32_PLUS_MAGIC = 0x10B, 0x20B
SCN_MEM_EXECUTE, SCN_MEM_WRITE = 0x20000000, 0x80000000
# Data directory indexes.
EXPORT_DIRECTORY, RESOURCE_DIRECTORY, BASE_RELOCATION_DIRECTORY = 0, 2, 5
DEBUG_DIRECTORY, LOAD_CONFIG_DIRECTORY = 6, 10


class NotPe(Exception):
    pass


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
        self.dll_characteristics = u16(data, optional + 70)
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

    def code_sections(self):
        return [section for section in self.sections if section.executable()]
