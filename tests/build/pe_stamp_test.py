#!/usr/bin/env python3
"""pe_stamp_test.py EXE

Checks that EXE carries nothing of the moment it was built, so that two
builds of one commit are the same file byte for byte:

  - the COFF header's time stamp is 0 (the link uses --no-insert-timestamp);
  - so are the time stamps of the resource directory tables, the export
    directory and every debug directory entry, where the file has them;
  - the optional header's checksum is the one computed from the file's bytes,
    the value that follows from everything else and from nothing more.

Prints what it found; exits 1 with one line per fault, 2 on a file that is no
PE image.
"""

import struct
import sys

FIXED_STAMP = 0
# Data directory indexes (PE format).
EXPORT_DIRECTORY, RESOURCE_DIRECTORY, DEBUG_DIRECTORY = 0, 2, 6


class NotPe(Exception):
    pass


def u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


class Image:
    def __init__(self, data):
        if data[:2] != b"MZ":
            raise NotPe("no MZ header")
        self.data = data
        pe = u32(data, 0x3C)
        if data[pe : pe + 4] != b"PE\0\0":
            raise NotPe("no PE signature")
        coff = pe + 4
        self.stamp = u32(data, coff + 4)
        sections = u16(data, coff + 2)
        optional_size = u16(data, coff + 16)
        self.optional = coff + 20
        magic = u16(data, self.optional)
        if magic not in (0x10B, 0x20B):
            raise NotPe(f"unknown optional header magic {magic:#x}")
        self.checksum_at = self.optional + 64
        self.checksum = u32(data, self.checksum_at)
        directories = self.optional + (96 if magic == 0x10B else 112)
        count = u32(data, directories - 4)
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
        table = self.optional + optional_size
        self.sections = []
        for i in range(sections):
            _, size, address, raw_size, raw_at = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((address, max(size, raw_size), raw_at))

    def offset(self, address):
        for start, size, raw_at in self.sections:
            if start <= address < start + size:
                return raw_at + address - start
        raise NotPe(f"address {address:#x} is in no section")

    def directory(self, index):
        if index >= len(self.directories) or self.directories[index][0] == 0:
            return None
        address, size = self.directories[index]
        return self.offset(address), size

    def resource_stamps(self):
        """(name, stamp) of every resource directory table, depth first."""
        found = self.directory(RESOURCE_DIRECTORY)
        if not found:
            return []
        root = found[0]
        stamps, pending = [], [(root, "resource directory")]
        while pending:
            at, name = pending.pop()
            stamps.append((name, u32(self.data, at + 4)))
            entries = u16(self.data, at + 12) + u16(self.data, at + 14)
            for i in range(entries):
                target = u32(self.data, at + 16 + 8 * i + 4)
                if target & 0x80000000:
                    pending.append((root + (target & 0x7FFFFFFF), f"{name}/{i}"))
        return stamps

    def other_stamps(self):
        stamps = []
        found = self.directory(EXPORT_DIRECTORY)
        if found:
            stamps.append(("export directory", u32(self.data, found[0] + 4)))
        found = self.directory(DEBUG_DIRECTORY)
        if found:
            at, size = found
            for i in range(size // 28):
                stamps.append((f"debug directory entry {i}", u32(self.data, at + 28 * i + 4)))
        return stamps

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


def main():
    if len(sys.argv) != 2:
        print("usage: pe_stamp_test.py EXE", file=sys.stderr)
        return 2
    path = sys.argv[1]
    try:
        with open(path, "rb") as f:
            image = Image(f.read())
        stamps = [("COFF header", image.stamp)] + image.resource_stamps() + image.other_stamps()
        computed = image.computed_checksum()
    except (OSError, NotPe, struct.error) as e:
        print(f"{path}: cannot read it as a PE image: {e}", file=sys.stderr)
        return 2
    faults = [f"{name}: time stamp {stamp:#010x}, expected the fixed {FIXED_STAMP:#x}"
              for name, stamp in stamps if stamp != FIXED_STAMP]
    if image.checksum != computed:
        faults.append(f"optional header: checksum {image.checksum:#010x}, the file's bytes give {computed:#010x}")
    print(f"{path}: {len(stamps)} time stamps checked, checksum {image.checksum:#010x}")
    for fault in faults:
        print(f"{path}: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
