"""The headers, data directories and sections of a PE32 or PE32+ image, read
straight from its bytes, its import table, its version resource, its checksum
and its Authenticode certificate table: for the build checks that look inside
the programs (tests/build/) and for the release archive, which checks the
programs' version against its release number and ships them signed where
there is a signature
(scripts/lib/release/release.py, scripts/lib/release/signatures.py).

pe_format.py holds the format's constants, pe_tables.py the readers of the
import table and the version resource. Raises NotPe when the bytes are no PE image, or its headers are cut short.
"""

import struct

from pe_format import (BASE_RELOCATION_DIRECTORY, DEBUG_DIRECTORY, EXPORT_DIRECTORY, IMPORT_DIRECTORY,  # noqa: F401
                       LOAD_CONFIG_DIRECTORY, MACHINE_AMD64, MACHINE_I386, PE32_MAGIC, PE32_PLUS_MAGIC,
                       RESOURCE_DIRECTORY, RT_VERSION, SCN_MEM_EXECUTE, SCN_MEM_WRITE, SECURITY_DIRECTORY,
                       VS_FIXEDFILEINFO_SIGNATURE, Import, NotPe, u16, u32)
from pe_tables import ImportTable, VersionResource

# The constants, NotPe, Import and the readers are pe_format's (one place),
# offered here too; the import table and the version resource are read by
# pe_tables.py's parts of Image.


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


class Image(ImportTable, VersionResource):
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
