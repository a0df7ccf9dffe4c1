"""The release archive's bytes (release.py), the same for the same inputs:

    windows_text(text)     TEXT as UTF-8 with a byte-order mark and CRLF
                           line ends, ending in one
    write_archive(out, folder, texts, sums, programs, epoch)
                           OUT/FOLDER.zip and OUT/FOLDER.zip.sha256 beside
                           it; any other OUT/nuvelto-*.zip removed (but the
                           kit, nuvelto-tests-*.zip), so that
                           OUT holds one archive, the release's; (the
                           archive, its sum, what was removed)

Inside, under the one folder FOLDER/: the texts (name, bytes) in their order,
SHA256SUMS.txt, then x86/ and x64/ with their programs. Fixed entry order
and attributes, no extra fields, every entry dated EPOCH (UTC; the commit's
date).
"""

import glob
import hashlib
import os
import time
import zipfile

BOM = "\ufeff"


def windows_text(text):
    lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
    return (BOM + "\r\n".join(lines) + "\r\n").encode("utf-8")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def zip_entry(name, date_time, data=None, executable=False):
    info = zipfile.ZipInfo(name, date_time)
    # Unix modes for unzip, the DOS directory bit for Windows; nothing else.
    info.create_system = 3
    if data is None:
        info.external_attr = (0o40755 << 16) | 0x10
        info.compress_type = zipfile.ZIP_STORED
    else:
        info.external_attr = (0o100755 if executable else 0o100644) << 16
        info.compress_type = zipfile.ZIP_DEFLATED
    info.extra = b""
    return info, b"" if data is None else data


def write_archive(out, folder, texts, sums, programs, epoch):
    # Zip times are local and start in 1980: the epoch's date and time in UTC.
    date_time = time.gmtime(max(epoch, 315532800))[:6]
    entries = [zip_entry(folder + "/", date_time)]
    entries += [zip_entry(f"{folder}/{name}", date_time, data) for name, data in texts]
    entries.append(zip_entry(f"{folder}/SHA256SUMS.txt", date_time, sums))
    for arch in ("x86", "x64"):
        entries.append(zip_entry(f"{folder}/{arch}/", date_time))
        entries.append(zip_entry(f"{folder}/{arch}/nuvelto.exe", date_time, programs[f"{arch}/nuvelto.exe"], True))

    os.makedirs(out, exist_ok=True)
    archive = os.path.join(out, folder + ".zip")
    partial = archive + ".partial"
    with zipfile.ZipFile(partial, "w") as zipped:
        for info, data in entries:
            zipped.writestr(info, data, compresslevel=9)
    with open(partial, "rb") as f:
        archive_sum = sha256(f.read())
    os.replace(partial, archive)
    with open(archive + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{archive_sum}  {os.path.basename(archive)}\n")
    removed = []
    for stale in sorted(glob.glob(os.path.join(out, "nuvelto-*.zip"))):
        # The kit of window tests (kit.py) lies beside it, named nuvelto-tests-*.
        if stale != archive and not os.path.basename(stale).startswith("nuvelto-tests-"):
            for path in (stale, stale + ".sha256"):
                if os.path.exists(path):
                    os.remove(path)
            removed.append(stale)
    return archive, archive_sum, removed
