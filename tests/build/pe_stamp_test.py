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

import os
import struct
import sys

# The one PE reader, shared with the release script.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_image import DEBUG_DIRECTORY, EXPORT_DIRECTORY, Image, NotPe, u32

FIXED_STAMP = 0


class StampedImage(Image):
    def file_directory(self, index):
        """(file offset, size) of a data directory, or None when it is empty."""
        found = self.directory(index)
        return (self.offset(found[0]), found[1]) if found else None

    def resource_stamps(self):
        """(name, stamp) of every resource directory table, depth first."""
        root = self.resource_root()
        if root is None:
            return []
        stamps, pending = [], [(root, "resource directory")]
        while pending:
            at, name = pending.pop()
            stamps.append((name, u32(self.data, at + 4)))
            for i, (_, target, _) in enumerate(self.resource_entries(at)):
                if target & 0x80000000:
                    pending.append((root + (target & 0x7FFFFFFF), f"{name}/{i}"))
        return stamps

    def other_stamps(self):
        stamps = []
        found = self.file_directory(EXPORT_DIRECTORY)
        if found:
            stamps.append(("export directory", u32(self.data, found[0] + 4)))
        found = self.file_directory(DEBUG_DIRECTORY)
        if found:
            at, size = found
            for i in range(size // 28):
                stamps.append((f"debug directory entry {i}", u32(self.data, at + 28 * i + 4)))
        return stamps


def main():
    if len(sys.argv) != 2:
        print("usage: pe_stamp_test.py EXE", file=sys.stderr)
        return 2
    path = sys.argv[1]
    try:
        with open(path, "rb") as f:
            image = StampedImage(f.read())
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
