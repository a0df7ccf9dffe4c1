"""The faults of a release archive, for release_check.py:

    archive_faults(path, expected)   every fault of the archive at PATH, with
                                     PATH.sha256 beside it, against EXPECTED
                                     (release_check.Expected)

The zip itself, its entries, the programs (dist's, or dist's once their
signature is taken off), SHA256SUMS.txt, the text files' form; the texts'
content in release_texts.py.
"""

import hashlib
import os
import re
import subprocess
import sys
import tempfile
import zipfile

from release_texts import notice_faults, release_faults

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_image import Image, NotPe  # noqa: E402

BOM = b"\xef\xbb\xbf"
SUMS = "SHA256SUMS.txt"
FILES = ("README.txt", "CHANGES.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt", SUMS, "x86/", "x86/nuvelto.exe",
         "x64/", "x64/nuvelto.exe")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def lf(text):
    return text.replace("\r\n", "\n")


def archive_faults(path, expected):
    """Every fault of the archive at PATH (with PATH.sha256 beside it)."""
    faults = []
    folder = f"nuvelto-{expected.release}/"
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
    faults += release_faults(texts, expected)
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
