#!/usr/bin/env python3
"""release_check.py DIST --maps X64_MAP X86_MAP --libjpeg PREFIX --mingw-notice FILE [--archive-dir DIR]
                 [--changes FILE]
release_check.py --refuse-broken DIST --maps ... (the same)

Checks the release archive that scripts/release.sh made in DIST (or DIR)
beside the programs, DIST/nuvelto.exe (x64) and DIST/x86/nuvelto.exe (x86),
for the release named by the top entry "## <release>" of the change list
(FILE, default docs/changes.md), such as 1.2.0-r3:

  - it is DIST/nuvelto-<release>.zip, and DIST/nuvelto-<release>.zip.sha256
    holds its sum; the programs' version resource is the same in both and
    its major.minor.patch is the release's (1.2.0.0 for 1.2.0-rN);
  - Python's zipfile and unzip -t both read it;
  - its entries, in their order, are the one folder nuvelto-<release>/ and
    the files below it, with ASCII names, no absolute path, no "..", and no
    extra fields;
  - x86/nuvelto.exe and x64/nuvelto.exe are DIST's programs, byte for byte,
    or, where they are signed, once the signature is taken off;
  - SHA256SUMS.txt is ASCII with CRLF and no mark, names every other file
    once with its right sum, and sha256sum -c passes in the unpacked folder;
  - every other .txt starts with the UTF-8 mark, is UTF-8, and ends its
    lines with CRLF only;
  - README.txt's release line names the release and the programs' version,
    and its example path the folder nuvelto-<release>; CHANGES.txt's entries
    are the change list's, the release on top, without its maintainers' note;
  - THIRD-PARTY-NOTICES.txt holds the Independent JPEG Group sentence, and
    the text of libjpeg-turbo's LICENSE.md, of the LEGAL ISSUES section of its
    README.ijg (both from PREFIX/share/doc/libjpeg-turbo) and of the MinGW-w64
    runtime's notice FILE, as they stand; README.txt holds the sentence too;
  - the link maps show no function of libjpeg-turbo's TurboJPEG API (whose
    BSD licence the notices would then need) and nothing that the notices do
    not cover.

The checks are in release_faults.py and release_texts.py. Names every fault;
exits 1 when there is one. --refuse-broken makes broken copies of the archive
(no notices, LF line ends, another release on top of CHANGES.txt, ...;
release_broken.py), each with sums that fit it so that only its one fault
shows, and fails unless the check refuses each and names its fault.
"""

import argparse
import copy
import os
import re
import sys
import tempfile

from release_broken import BROKEN, rewrite
from release_faults import FILES, archive_faults, lf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from pe_image import Image  # noqa: E402

CHANGES = os.path.join(HERE, "..", "..", "docs", "changes.md")
RELEASE_ENTRY = re.compile(r"^## (\d+\.\d+\.\d+-r\d+)[ \t]*$", re.MULTILINE)


class Expected:
    def __init__(self, args):
        dist = args.dist
        self.programs = {}
        versions = set()
        for arch, path in (("x64", os.path.join(dist, "nuvelto.exe")), ("x86", os.path.join(dist, "x86", "nuvelto.exe"))):
            with open(path, "rb") as f:
                self.programs[f"{arch}/nuvelto.exe"] = f.read()
            numbers = Image(self.programs[f"{arch}/nuvelto.exe"]).file_version()
            versions.add(".".join(map(str, numbers)) if numbers else f"no version resource in {path}")
        if len(versions) != 1:
            raise SystemExit(f"release_check.py: the programs' versions differ: {', '.join(sorted(versions))}")
        self.version = versions.pop()
        with open(args.changes, encoding="utf-8") as f:
            self.entries = RELEASE_ENTRY.findall(f.read())
        if not self.entries:
            raise SystemExit(f"release_check.py: {args.changes} has no entry '## VERSION-rN'")
        self.release = self.entries[0]
        self.archive = os.path.join(args.archive_dir or dist, f"nuvelto-{self.release}.zip")
        self.maps = {}
        for path in args.maps:
            with open(path, encoding="utf-8", errors="replace") as f:
                self.maps[path] = f.read()
        docs = os.path.join(args.libjpeg, "share", "doc", "libjpeg-turbo")
        with open(os.path.join(docs, "LICENSE.md"), encoding="utf-8") as f:
            self.libjpeg_license = lf(f.read()).strip("\n")
        with open(os.path.join(docs, "README.ijg"), encoding="utf-8") as f:
            readme = lf(f.read())
        start = readme.index("\nLEGAL ISSUES\n====") + 1
        self.ijg_legal = readme[start:readme.index("\nREFERENCES\n====", start)].strip("\n")
        with open(args.mingw_notice, encoding="utf-8") as f:
            self.mingw_notice = lf(f.read()).strip("\n")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--refuse-broken", action="store_true")
    parser.add_argument("dist")
    parser.add_argument("--maps", nargs=2, required=True, metavar=("X64_MAP", "X86_MAP"))
    parser.add_argument("--libjpeg", required=True, metavar="PREFIX")
    parser.add_argument("--mingw-notice", required=True, metavar="FILE")
    parser.add_argument("--archive-dir", metavar="DIR")
    parser.add_argument("--changes", metavar="FILE", default=CHANGES)
    args = parser.parse_args(argv)
    expected = Expected(args)
    if not os.path.isfile(expected.archive):
        print(f"release_check.py: no {expected.archive} for the release {expected.release}, the top entry of "
              f"{args.changes} (scripts/release.sh makes it)", file=sys.stderr)
        return 1
    if not args.refuse_broken:
        faults = archive_faults(expected.archive, expected)
        for fault in faults:
            print(f"{os.path.basename(expected.archive)}: {fault}", file=sys.stderr)
        if not faults:
            print(f"{expected.archive}: {len(FILES) + 1} entries, sums, texts and notices as they should be; "
                  f"release {expected.release} of the programs {expected.version}")
        return 1 if faults else 0

    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for index, (label, change, named) in enumerate(BROKEN):
            broken = copy.deepcopy(expected)
            folder = os.path.join(work, str(index))
            os.makedirs(folder)
            faults = archive_faults(rewrite(expected.archive, folder, change, broken), broken)
            if any(named in fault for fault in faults):
                print(f"refused, as it should be: {label}: " + "; ".join(faults))
            else:
                print(f"not refused as it should be: {label} ({faults or 'no fault found'})", file=sys.stderr)
                failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
