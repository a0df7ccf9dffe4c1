#!/usr/bin/env python3
"""release_check.py DIST --maps X64_MAP X86_MAP --libjpeg PREFIX --mingw-notice FILE [--archive-dir DIR]
release_check.py --refuse-broken DIST --maps ... (the same)

Checks the release archive that scripts/release.sh made in DIST (or DIR)
beside the programs, DIST/nuvelto.exe (x64) and DIST/x86/nuvelto.exe (x86):

  - it is DIST/nuvelto-<version>.zip, <version> being the version resource of
    both programs, and DIST/nuvelto-<version>.zip.sha256 holds its sum;
  - Python's zipfile and unzip -t both read it;
  - its entries, in their order, are the one folder nuvelto-<version>/ and
    the files below it, with ASCII names, no absolute path, no "..", and no
    extra fields;
  - x86/nuvelto.exe and x64/nuvelto.exe are DIST's programs, byte for byte,
    or, where they are signed, once the signature is taken off;
  - SHA256SUMS.txt is ASCII with CRLF and no mark, names every other file
    once with its right sum, and sha256sum -c passes in the unpacked folder;
  - every other .txt starts with the UTF-8 mark, is UTF-8, and ends its
    lines with CRLF only;
  - THIRD-PARTY-NOTICES.txt holds the Independent JPEG Group sentence, and
    the text of libjpeg-turbo's LICENSE.md, of the LEGAL ISSUES section of its
    README.ijg (both from PREFIX/share/doc/libjpeg-turbo) and of the MinGW-w64
    runtime's notice FILE, as they stand; README.txt holds the sentence too;
  - the link maps show no function of libjpeg-turbo's TurboJPEG API (whose
    BSD licence the notices would then need) and nothing that the notices do
    not cover.

Names every fault; exits 1 when there is one. --refuse-broken makes broken
copies of the archive (no notices, LF line ends, ...), each with sums that fit
it so that only its one fault shows, and fails unless the check refuses each
and names its fault.
"""

import argparse
import copy
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import link_map  # noqa: E402
from pe_image import SECURITY_DIRECTORY, Image, NotPe, version_text  # noqa: E402

BOM = b"\xef\xbb\xbf"
IJG_SENTENCE = "This software is based in part on the work of the Independent JPEG Group."
SUMS = "SHA256SUMS.txt"
FILES = ("README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt", SUMS, "x86/", "x86/nuvelto.exe", "x64/",
         "x64/nuvelto.exe")
# What the notices must hold for each origin of what the link maps show.
NOTICE_OF_ORIGIN = {"libjpeg-turbo": IJG_SENTENCE, "mingw-w64": "MinGW-w64 runtime licensing",
                    "gcc": "GCC Runtime Library Exception"}


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def lf(text):
    return text.replace("\r\n", "\n")


class Expected:
    def __init__(self, dist, maps, libjpeg, mingw_notice, archive_dir):
        self.programs = {}
        versions = set()
        for arch, path in (("x64", os.path.join(dist, "nuvelto.exe")), ("x86", os.path.join(dist, "x86", "nuvelto.exe"))):
            with open(path, "rb") as f:
                self.programs[f"{arch}/nuvelto.exe"] = f.read()
            numbers = Image(self.programs[f"{arch}/nuvelto.exe"]).file_version()
            versions.add(version_text(numbers) if numbers else f"no version resource in {path}")
        if len(versions) != 1:
            raise SystemExit(f"release_check.py: the programs' versions differ: {', '.join(sorted(versions))}")
        self.version = versions.pop()
        self.archive = os.path.join(archive_dir or dist, f"nuvelto-{self.version}.zip")
        self.maps = {}
        for path in maps:
            with open(path, encoding="utf-8", errors="replace") as f:
                self.maps[path] = f.read()
        docs = os.path.join(libjpeg, "share", "doc", "libjpeg-turbo")
        with open(os.path.join(docs, "LICENSE.md"), encoding="utf-8") as f:
            self.libjpeg_license = lf(f.read()).strip("\n")
        with open(os.path.join(docs, "README.ijg"), encoding="utf-8") as f:
            readme = lf(f.read())
        start = readme.index("\nLEGAL ISSUES\n====") + 1
        self.ijg_legal = readme[start:readme.index("\nREFERENCES\n====", start)].strip("\n")
        with open(mingw_notice, encoding="utf-8") as f:
            self.mingw_notice = lf(f.read()).strip("\n")


def archive_faults(path, expected):
    """Every fault of the archive at PATH (with PATH.sha256 beside it)."""
    faults = []
    folder = f"nuvelto-{expected.version}/"
    try:
        archive = zipfile.ZipFile(path)
    except (OSError, zipfile.BadZipFile) as error:
        return [f"{path}: not a readable zip archive ({error})"]
    with archive:
        bad = archive.testzip()
        if bad:
            faults.append(f"zipfile: {bad} fails its CRC")
        unzip = subprocess.run(["unzip", "-tq", path], capture_output=True, text=True)
        if unzip.returncode != 0:
            faults.append(f"unzip -t: exit code {unzip.returncode}: {unzip.stdout.strip()} {unzip.stderr.strip()}")
        infos = archive.infolist()
        names = [info.filename for info in infos]
        wanted = [folder] + [folder + name for name in FILES]
        if names != wanted:
            faults.append(f"entries {names}, not {wanted}")
        for info in infos:
            name = info.filename
            if name.startswith(("/", "\\")) or re.match(r"^[A-Za-z]:", name) or ".." in re.split(r"[/\\]", name):
                faults.append(f"entry {name!r} leaves the folder it is unpacked in")
            if not name.isascii():
                faults.append(f"entry {name!r} has a name that is not ASCII")
            if info.extra:
                faults.append(f"entry {name} has extra fields ({len(info.extra)} bytes)")
        files = {info.filename[len(folder):]: archive.read(info) for info in infos
                 if info.filename.startswith(folder) and not info.is_dir()}

    with open(path, "rb") as f:
        archive_sum = sha256(f.read())
    try:
        with open(path + ".sha256", encoding="ascii") as f:
            beside = f.read()
        if beside != f"{archive_sum}  {os.path.basename(path)}\n":
            faults.append(f"{os.path.basename(path)}.sha256 holds {beside.strip()!r}, not the archive's sum {archive_sum}")
    except (OSError, UnicodeDecodeError) as error:
        faults.append(f"no readable {os.path.basename(path)}.sha256 beside the archive ({error})")

    for name, data in expected.programs.items():
        if name in files and files[name] != data:
            faults += program_faults(name, files[name], data)

    texts = {}
    for name, data in files.items():
        if not name.endswith(".txt") or name == SUMS:
            continue
        if not data.startswith(BOM):
            faults.append(f"{name} does not start with the UTF-8 byte-order mark")
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError as error:
            faults.append(f"{name} is not UTF-8: {error}")
            continue
        if re.search(r"(?<!\r)\n|\r(?!\n)", text):
            faults.append(f"{name} has line ends other than CRLF")
        texts[name] = lf(text.lstrip("\ufeff"))

    faults += sums_faults(files, folder)
    faults += notice_faults(texts, expected)
    return faults


def program_faults(name, shipped, built):
    """Why SHIPPED, which is not BUILT byte for byte, is not BUILT signed."""
    try:
        image = Image(shipped)
        if image.certificate_table() is None:
            return [f"{name} is not the program of dist/ (sha256 {sha256(shipped)}, dist's {sha256(built)})"]
        unsigned = image.without_signature()
    except NotPe as error:
        return [f"{name}: {error}"]
    if unsigned != built:
        return [f"{name} with its signature removed is not the program of dist/ "
                f"(sha256 {sha256(unsigned)}, dist's {sha256(built)})"]
    return []


def sums_faults(files, folder):
    data = files.get(SUMS)
    if data is None:
        return [f"no {SUMS}"]
    faults = []
    if data.startswith(BOM) or not data.isascii():
        faults.append(f"{SUMS} is not plain ASCII without a byte-order mark")
    text = data.decode("ascii", "replace")
    if not text.endswith("\r\n") or re.search(r"(?<!\r)\n", text):
        faults.append(f"{SUMS} has line ends other than CRLF")
    listed = {}
    for line in text.splitlines():
        found = re.fullmatch(r"([0-9a-f]{64})  (\S+)", line)
        if not found:
            faults.append(f"{SUMS}: {line!r} is no sha256sum line")
            continue
        listed[found.group(2)] = found.group(1)
    others = {name for name in files if name != SUMS}
    if set(listed) != others:
        faults.append(f"{SUMS} lists {sorted(listed)}, not every other file {sorted(others)}")
    for name, digest in listed.items():
        if name in files and sha256(files[name]) != digest:
            faults.append(f"{SUMS}: the sum of {name} is wrong")
    # As a user on Linux checks it: in the unpacked folder.
    with tempfile.TemporaryDirectory() as unpacked:
        for name, content in files.items():
            os.makedirs(os.path.dirname(os.path.join(unpacked, name)), exist_ok=True)
            with open(os.path.join(unpacked, name), "wb") as f:
                f.write(content)
        check = subprocess.run(["sha256sum", "-c", SUMS], cwd=unpacked, capture_output=True, text=True)
        if check.returncode != 0:
            faults.append(f"sha256sum -c {SUMS} fails in the unpacked {folder}: {check.stdout.strip()} {check.stderr.strip()}")
    return faults


def notice_faults(texts, expected):
    faults = []
    notices = texts.get("THIRD-PARTY-NOTICES.txt")
    if notices is None:
        return ["no THIRD-PARTY-NOTICES.txt"]
    for what, text in (("the Independent JPEG Group sentence", IJG_SENTENCE),
                       ("libjpeg-turbo's LICENSE.md", expected.libjpeg_license),
                       ("the LEGAL ISSUES section of libjpeg-turbo's README.ijg", expected.ijg_legal),
                       ("the MinGW-w64 runtime's COPYING.MinGW-w64-runtime.txt", expected.mingw_notice)):
        if text not in notices:
            faults.append(f"THIRD-PARTY-NOTICES.txt lacks {what}, as it stands in its source")
    if IJG_SENTENCE not in texts.get("README.txt", ""):
        faults.append("README.txt lacks the Independent JPEG Group sentence")
    for path, text in expected.maps.items():
        turbojpeg = sorted({t.lstrip("_") for t in re.findall(r"\b_?tj[A-Z]\w*", text)})
        if turbojpeg:
            faults.append(f"{path} links the TurboJPEG API ({', '.join(turbojpeg)}): its BSD licence is not in the notices")
        for found in sorted(link_map.inputs(text)):
            kind = link_map.origin(found)
            if kind is None:
                faults.append(f"{path} links {found}, which no notice covers")
            elif kind != "own" and NOTICE_OF_ORIGIN[kind] not in notices:
                faults.append(f"{path} links {found} ({kind}), whose notice THIRD-PARTY-NOTICES.txt lacks")
    return faults


# --refuse-broken: (what is broken, the change to the unpacked files or to
# the link maps, a text the fault named must hold).
def drop_notices(files, maps):
    files.pop("THIRD-PARTY-NOTICES.txt")


def lf_endings(files, maps):
    files["README.txt"] = files["README.txt"].replace(b"\r\n", b"\n")


def no_mark(files, maps):
    files["LICENSE.txt"] = files["LICENSE.txt"][len(BOM):]


def cut_mingw_notice(files, maps):
    files["THIRD-PARTY-NOTICES.txt"] = files["THIRD-PARTY-NOTICES.txt"].replace(b"Disclaimer", b"", 1)


def other_program(files, maps):
    files["x64/nuvelto.exe"] = files["x64/nuvelto.exe"] + b"\0"


def other_signed_program(files, maps):
    """x64's program with one byte of its DOS stub changed, and a certificate
    table after it as a signer appends one (WIN_CERTIFICATE: length,
    revision 2.0, PKCS#7), the security directory pointing at it."""
    program = bytearray(files["x64/nuvelto.exe"])
    program[0x4E] ^= 0x20
    entry = Image(bytes(program)).directories_at + 8 * SECURITY_DIRECTORY
    table = struct.pack("<IHH", 16, 0x0200, 0x0002) + b"\x30\x82" + bytes(6)
    program[entry : entry + 8] = struct.pack("<II", len(program), len(table))
    files["x64/nuvelto.exe"] = bytes(program) + table


def turbojpeg_linked(files, maps):
    path = next(iter(maps))
    maps[path] += "                0x0000000140021000                tjInitDecompress\n"


BROKEN = (
    ("an archive without THIRD-PARTY-NOTICES.txt", drop_notices, "no THIRD-PARTY-NOTICES.txt"),
    ("a README.txt with LF line ends", lf_endings, "README.txt has line ends other than CRLF"),
    ("a LICENSE.txt without the byte-order mark", no_mark, "LICENSE.txt does not start with the UTF-8 byte-order mark"),
    ("a MinGW-w64 notice cut short", cut_mingw_notice, "lacks the MinGW-w64 runtime's COPYING"),
    ("another x64 program", other_program, "x64/nuvelto.exe is not the program of dist/"),
    ("another x64 program, signed", other_signed_program,
     "x64/nuvelto.exe with its signature removed is not the program of dist/"),
    ("a program that links the TurboJPEG API", turbojpeg_linked, "links the TurboJPEG API (tjInitDecompress)"),
)


def rewrite(source, target, change, maps):
    """SOURCE's archive with CHANGE made to its files (or to MAPS, the link
    maps' texts) and SHA256SUMS.txt written again for them, to TARGET, with
    its .sha256 beside it."""
    with zipfile.ZipFile(source) as archive:
        infos = archive.infolist()
        folder = infos[0].filename
        files = {info.filename[len(folder):]: archive.read(info) for info in infos if not info.is_dir()}
        change(files, maps)
        files[SUMS] = "".join(f"{sha256(data)}  {name}\r\n" for name, data in files.items()
                              if name != SUMS).encode("ascii")
        with zipfile.ZipFile(target, "w") as out:
            for info in infos:
                name = info.filename[len(folder):]
                if info.is_dir():
                    out.writestr(info, b"")
                elif name in files:
                    out.writestr(info, files[name])
    with open(target, "rb") as f:
        digest = sha256(f.read())
    with open(target + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{digest}  {os.path.basename(target)}\n")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--refuse-broken", action="store_true")
    parser.add_argument("dist")
    parser.add_argument("--maps", nargs=2, required=True, metavar=("X64_MAP", "X86_MAP"))
    parser.add_argument("--libjpeg", required=True, metavar="PREFIX")
    parser.add_argument("--mingw-notice", required=True, metavar="FILE")
    parser.add_argument("--archive-dir", metavar="DIR")
    args = parser.parse_args(argv)
    refuse = args.refuse_broken
    expected = Expected(args.dist, args.maps, args.libjpeg, args.mingw_notice, args.archive_dir)
    if not os.path.isfile(expected.archive):
        print(f"release_check.py: no {expected.archive} for the programs' version {expected.version}"
              " (scripts/release.sh makes it)", file=sys.stderr)
        return 1
    if not refuse:
        faults = archive_faults(expected.archive, expected)
        for fault in faults:
            print(f"{os.path.basename(expected.archive)}: {fault}", file=sys.stderr)
        if not faults:
            print(f"{expected.archive}: {len(FILES) + 1} entries, sums, texts and notices as they should be")
        return 1 if faults else 0

    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for label, change, named in BROKEN:
            broken = copy.deepcopy(expected)
            target = os.path.join(work, os.path.basename(expected.archive))
            rewrite(expected.archive, target, change, broken.maps)
            faults = archive_faults(target, broken)
            if any(named in fault for fault in faults):
                print(f"refused, as it should be: {label}: " + "; ".join(faults))
            else:
                print(f"not refused as it should be: {label} ({faults or 'no fault found'})", file=sys.stderr)
                failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
