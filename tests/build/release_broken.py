"""build.release_refuses_broken's copies of the release archive
(release_check.py --refuse-broken): BROKEN, one row a fault, and rewrite(),
which makes the broken copy with sums that fit it, so that only its one fault
shows.
"""

import os
import struct
import sys
import zipfile

from release_faults import BOM, SUMS, sha256

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_image import SECURITY_DIRECTORY, Image  # noqa: E402


def drop_notices(files, expected):
    files.pop("THIRD-PARTY-NOTICES.txt")


def lf_endings(files, expected):
    files["README.txt"] = files["README.txt"].replace(b"\r\n", b"\n")


def no_mark(files, expected):
    files["LICENSE.txt"] = files["LICENSE.txt"][len(BOM):]


def cut_mingw_notice(files, expected):
    files["THIRD-PARTY-NOTICES.txt"] = files["THIRD-PARTY-NOTICES.txt"].replace(b"Disclaimer", b"", 1)


def other_program(files, expected):
    files["x64/nuvelto.exe"] = files["x64/nuvelto.exe"] + b"\0"


def other_signed_program(files, expected):
    """x64's program with one byte of its DOS stub changed, and a certificate
    table after it as a signer appends one (WIN_CERTIFICATE: length,
    revision 2.0, PKCS#7), the security directory pointing at it."""
    program = bytearray(files["x64/nuvelto.exe"])
    program[0x4E] ^= 0x20
    entry = Image(bytes(program)).directories_at + 8 * SECURITY_DIRECTORY
    table = struct.pack("<IHH", 16, 0x0200, 0x0002) + b"\x30\x82" + bytes(6)
    program[entry : entry + 8] = struct.pack("<II", len(program), len(table))
    files["x64/nuvelto.exe"] = bytes(program) + table


def turbojpeg_linked(files, expected):
    path = next(iter(expected.maps))
    expected.maps[path] += "                0x0000000140021000                tjInitDecompress\n"


def changes_lf(files, expected):
    files["CHANGES.txt"] = files["CHANGES.txt"].replace(b"\r\n", b"\n")


def changes_older_top(files, expected):
    """CHANGES.txt of the change list before its top entry was added."""
    text = files["CHANGES.txt"].decode("utf-8")
    top, below = text.index(f"{expected.release}\r\n"), text.index(f"{expected.entries[1]}\r\n")
    files["CHANGES.txt"] = (text[:top] + text[below:]).encode("utf-8")


def readme_other_release(files, expected):
    files["README.txt"] = files["README.txt"].replace(f"release {expected.release} ".encode(), b"release 1.2.0-r1 ", 1)


def example_path_other_release(files, expected):
    files["README.txt"] = files["README.txt"].replace(f"nuvelto-{expected.release}\\".encode(), b"nuvelto-1.2.0\\")


def programs_of_another_version(files, expected):
    """A change list whose top entry is a release of another version than
    the programs', and an archive named and made for it."""
    release = "1.3.0-r1"
    for name in ("README.txt", "CHANGES.txt"):
        files[name] = files[name].replace(expected.release.encode(), release.encode())
    expected.release, expected.entries = release, [release, *expected.entries[1:]]


# (what is broken, the change to the unpacked files, to the link maps or to
# what the change list says, a text the fault named must hold).
BROKEN = (
    ("an archive without THIRD-PARTY-NOTICES.txt", drop_notices, "no THIRD-PARTY-NOTICES.txt"),
    ("a README.txt with LF line ends", lf_endings, "README.txt has line ends other than CRLF"),
    ("a LICENSE.txt without the byte-order mark", no_mark, "LICENSE.txt does not start with the UTF-8 byte-order mark"),
    ("a MinGW-w64 notice cut short", cut_mingw_notice, "lacks the MinGW-w64 runtime's COPYING"),
    ("another x64 program", other_program, "x64/nuvelto.exe is not the program of dist/"),
    ("another x64 program, signed", other_signed_program,
     "x64/nuvelto.exe with its signature removed is not the program of dist/"),
    ("a program that links the TurboJPEG API", turbojpeg_linked, "links the TurboJPEG API (tjInitDecompress)"),
    ("a CHANGES.txt with LF line ends", changes_lf, "CHANGES.txt has line ends other than CRLF"),
    ("a CHANGES.txt whose top entry is the release before", changes_older_top, "CHANGES.txt's top entry is"),
    ("a README.txt whose release line names another release", readme_other_release, "README.txt's release line"),
    ("a README.txt whose example path names another folder", example_path_other_release,
     "README.txt's example paths name the folders ['nuvelto-1.2.0']"),
    ("a release of another version than the programs'", programs_of_another_version,
     "the programs' version 1.2.0.0 is not that of the release 1.3.0-r1"),
)


def rewrite(source, target, change, expected):
    """SOURCE's archive with CHANGE made to its files (or to EXPECTED, a copy
    of what the check expects) and SHA256SUMS.txt written again for them, into
    the folder TARGET, named and with its folder named for EXPECTED's
    release, and with its .sha256 beside it; the archive's path."""
    with zipfile.ZipFile(source) as archive:
        infos = archive.infolist()
        folder = infos[0].filename
        files = {info.filename[len(folder):]: archive.read(info) for info in infos if not info.is_dir()}
        change(files, expected)
        files[SUMS] = "".join(f"{sha256(data)}  {name}\r\n" for name, data in files.items()
                              if name != SUMS).encode("ascii")
        target = os.path.join(target, f"nuvelto-{expected.release}.zip")
        with zipfile.ZipFile(target, "w") as out:
            for info in infos:
                name = info.filename[len(folder):]
                info.filename = f"nuvelto-{expected.release}/{name}"
                if info.is_dir():
                    out.writestr(info, b"")
                elif name in files:
                    out.writestr(info, files[name])
    with open(target, "rb") as f:
        digest = sha256(f.read())
    with open(target + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{digest}  {os.path.basename(target)}\n")
    return target
