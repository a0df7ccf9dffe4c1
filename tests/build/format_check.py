#!/usr/bin/env python3
"""format_check.py ROOT

Checks that every C++ file of the project (.cpp, .h and .c under src/, tests/,
bench/ and tools/ of ROOT) is as clang-format writes it with the project's
.clang-format. Names each file that is not, with the command that fixes it;
exits 1 then. Exits 77 (skipped) when clang-format is not on the PATH
(CLANG_FORMAT names another one).
"""

import os
import shutil
import subprocess
import sys

FOLDERS = ("src", "tests", "bench", "tools")
EXTENSIONS = (".cpp", ".h", ".c")
SKIPPED = 77


def project_files(root):
    for folder in FOLDERS:
        for directory, subdirectories, names in os.walk(os.path.join(root, folder)):
            subdirectories.sort()
            for name in sorted(names):
                if name.endswith(EXTENSIONS):
                    yield os.path.join(directory, name)


def main(argv):
    if len(argv) != 2:
        print("usage: format_check.py ROOT", file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1])
    tool = os.environ.get("CLANG_FORMAT") or shutil.which("clang-format")
    if not tool:
        print("format_check.py: skipped: clang-format is missing from the PATH "
              "(scripts/setup.sh installs it)")
        return SKIPPED
    if not os.path.isfile(os.path.join(root, ".clang-format")):
        print(f"format_check.py: no .clang-format in {root}", file=sys.stderr)
        return 2

    files = list(project_files(root))
    unformatted = []
    for path in files:
        with open(path, "rb") as source:
            written = source.read()
        # The style file is found from the file's own folder up, as
        # clang-format -i finds it.
        result = subprocess.run([tool, "--style=file", path], capture_output=True, check=False)
        if result.returncode != 0:
            print(f"format_check.py: clang-format failed on {path}: {result.stderr.decode(errors='replace')}",
                  file=sys.stderr)
            return 2
        if result.stdout != written:
            unformatted.append(os.path.relpath(path, root))

    if unformatted:
        for path in unformatted:
            print(f"not formatted: {path}")
        print(f"{len(unformatted)} of {len(files)} C++ files differ from clang-format's output; "
              f"fix with: clang-format -i " + " ".join(unformatted))
        return 1
    print(f"all {len(files)} C++ files are formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
