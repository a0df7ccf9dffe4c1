"""The kit of window tests for Windows (scripts/kit.sh): one zip beside the
release archive, named by the same release, dist/nuvelto-tests-<release>.zip.

    kit.py --release ARCHIVE --x64 WIN_BUILD --x86 WIN_BUILD --groups FILE
           --bmpsuite DIR --runner-cmd FILE --readme FILE --notices FILE...
           --epoch SECONDS --out DIR

Inside, under one folder nuvelto-tests-<release>/: run-tests.cmd, groups.txt,
README.txt and the notices; release/, the release archive unpacked there (the
program under test comes from it, byte for byte); bmpsuite/; and for x86 and
x64 the runner, the test programs, their probes and planted DLL, and the
program under test beside them. Entries in a fixed order, dated EPOCH, as
the release archive's are.
"""

import argparse
import hashlib
import io
import os
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from release_archive import windows_text, zip_entry  # noqa: E402

# What each architecture's folder holds, found in its MinGW test build.
PROGRAMS = [
    "tests/kit/kit_runner.exe",
    "tests/wine/wine_tests.exe",
    "tests/wine/rule_tests.exe",
    "tests/wine/version_probe.exe",
    "tests/wine/window_probe.exe",
    "tests/wine/dll_search_probe.exe",
    "tests/wine/planted.dll",
]


def fail(message):
    print(f"kit.py: {message}", file=sys.stderr)
    sys.exit(1)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as error:
        fail(f"cannot read {path}: {error.strerror}")


def release_files(archive):
    """The release archive's folder name and its files (path below it, bytes)."""
    with zipfile.ZipFile(archive) as zipped:
        names = [n for n in zipped.namelist() if not n.endswith("/")]
        folder = names[0].split("/")[0]
        if not folder.startswith("nuvelto-") or any(not n.startswith(folder + "/") for n in names):
            fail(f"{archive} does not hold one folder nuvelto-<release>/")
        return folder, [(n[len(folder) + 1:], zipped.read(n)) for n in names]


def tree_files(root):
    for folder, subfolders, files in os.walk(root, followlinks=True):
        subfolders.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            yield os.path.relpath(path, root).replace(os.sep, "/"), read(path)


def main():
    parser = argparse.ArgumentParser()
    for name in ("--release", "--x64", "--x86", "--groups", "--bmpsuite", "--runner-cmd", "--readme", "--out"):
        parser.add_argument(name, required=True)
    parser.add_argument("--notices", nargs="+", required=True, help="NAME=FILE, shipped as NAME")
    parser.add_argument("--epoch", type=int, required=True)
    args = parser.parse_args()

    release_folder, released = release_files(args.release)
    release = release_folder[len("nuvelto-"):]
    folder = f"nuvelto-tests-{release}"
    programs = dict(released)

    files = [
        ("run-tests.cmd", windows_text(read(args.runner_cmd).decode("utf-8")).removeprefix(b"\xef\xbb\xbf")),
        ("groups.txt", read(args.groups)),
        ("README.txt", windows_text(read(args.readme).decode("utf-8"))),
    ]
    for notice in args.notices:
        name, _, path = notice.partition("=")
        files.append((name, windows_text(read(path).decode("utf-8"))))
    # As a user unpacks the archive: its one folder inside release/.
    files += [(f"release/{release_folder}/{name}", data) for name, data in released]
    files += [(f"bmpsuite/{name}", data) for name, data in tree_files(args.bmpsuite)]
    for arch, build in (("x86", args.x86), ("x64", args.x64)):
        for path in PROGRAMS:
            files.append((f"{arch}/{os.path.basename(path)}", read(os.path.join(build, path))))
        program = programs.get(f"{arch}/nuvelto.exe") or fail(f"{args.release} has no {arch}/nuvelto.exe")
        files.append((f"{arch}/nuvelto.exe", program))

    # Zip times are local and start in 1980: the epoch's date and time in UTC.
    date_time = time.gmtime(max(args.epoch, 315532800))[:6]
    entries = [zip_entry(folder + "/", date_time)]
    made = set()
    for name, data in files:
        parts = name.split("/")
        for depth in range(1, len(parts)):
            sub = "/".join(parts[:depth]) + "/"
            if sub not in made:
                made.add(sub)
                entries.append(zip_entry(f"{folder}/{sub}", date_time))
        entries.append(zip_entry(f"{folder}/{name}", date_time, data, name.endswith((".exe", ".dll", ".cmd"))))

    os.makedirs(args.out, exist_ok=True)
    kit = os.path.join(args.out, folder + ".zip")
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as zipped:
        for info, data in entries:
            zipped.writestr(info, data, compresslevel=9)
    data = buffer.getvalue()
    with open(kit + ".partial", "wb") as f:
        f.write(data)
    os.replace(kit + ".partial", kit)
    for stale in sorted(os.listdir(args.out)):
        if stale.startswith("nuvelto-tests-") and stale.endswith(".zip") and stale != os.path.basename(kit):
            os.remove(os.path.join(args.out, stale))
    print(f"{kit}: {len(data)} bytes, {len(files)} files, sha256 {hashlib.sha256(data).hexdigest()}")


if __name__ == "__main__":
    main()
