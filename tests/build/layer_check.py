#!/usr/bin/env python3
"""layer_check.py ROOT

Checks that the source folders of ROOT/src include only what their layer
may use (the layer map in the README and each folder's CMakeLists.txt):

  platform/system/    platform/system/
  platform/formats/   platform/formats/, platform/system/
  platform/drawing/   platform/drawing/, platform/formats/, platform/system/
  platform/loading/   platform/loading/, platform/drawing/, platform/formats/,
                      platform/system/
  platform/pictures/  platform/pictures/, platform/loading/, platform/drawing/,
                      platform/formats/, platform/system/
  platform/toolkit/   platform/
  catalogue/          catalogue/, platform/
  apply/              apply/, catalogue/, platform/
  shell/              anything

and that <windows.h> is included only under platform/ and by the entry point
(shell/main.cpp).

The tools and the benchmarks stand below the tests: nothing in ROOT/tools or
ROOT/bench includes a file of ROOT/tests, whether by a path through tests/ or
through an include folder there, and their CMakeLists.txt name no folder
under tests/ and no target that only tests/ makes. A quoted include of theirs
must be found beside the file or in src/, tools/ or bench/.

Names each include that breaks a rule; exits 1 then.
"""

import os
import re
import sys

ALLOWED = {
    "platform/system": ("platform/system/",),
    "platform/formats": ("platform/formats/", "platform/system/"),
    "platform/drawing": ("platform/drawing/", "platform/formats/", "platform/system/"),
    "platform/loading": ("platform/loading/", "platform/drawing/", "platform/formats/", "platform/system/"),
    "platform/pictures": ("platform/pictures/", "platform/loading/", "platform/drawing/", "platform/formats/",
                          "platform/system/"),
    "platform/toolkit": ("platform/",),
    "catalogue": ("catalogue/", "platform/"),
    "apply": ("apply/", "catalogue/", "platform/"),
    "shell": ("shell/", "apply/", "catalogue/", "platform/"),
}
WINDOWS_HEADER_ALLOWED = ("platform/", "shell/main.cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative):
    for folder in sorted(ALLOWED, key=len, reverse=True):
        if relative.startswith(folder + "/"):
            return folder
    return None


# The folders that tools/ and bench/ include from: beside the file, or below
# one of these roots (src/ for the platform, tools/ for the shared tools,
# bench/ for the probe's own headers).
TOOL_ROOTS = ("src", "tools", "bench")
TOOL_FOLDERS = ("tools", "bench")
CMAKE_TARGET = re.compile(r"\badd_(?:library|executable)\(\s*([A-Za-z0-9_.+-]+)")


def strip_cmake_comment(line):
    return line.split("#", 1)[0]


def cmake_files(folder):
    for directory, subdirectories, names in os.walk(folder):
        subdirectories.sort()
        for name in sorted(names):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.join(directory, name)


def targets_in(folders):
    names = set()
    for folder in folders:
        for path in cmake_files(folder):
            with open(path, encoding="utf-8") as text:
                for line in text:
                    names.update(CMAKE_TARGET.findall(strip_cmake_comment(line)))
    return names


def tool_faults(root):
    """Includes and build settings of tools/ and bench/ that reach into tests/."""
    tests = os.path.join(root, "tests")
    test_folders = [directory for directory, _, _ in os.walk(tests)]
    # Targets that only tests/ makes (a name that src/ or the top list also
    # makes, such as the imported libjpeg, is not one of them).
    elsewhere = [os.path.join(root, folder) for folder in ("src", "tools", "bench", "cmake")]
    test_targets = targets_in([tests]) - targets_in(elsewhere)
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as top:
        test_targets -= set(CMAKE_TARGET.findall("".join(strip_cmake_comment(line) for line in top)))
    faults = []
    checked = 0
    for folder in TOOL_FOLDERS:
        for directory, subdirectories, names in os.walk(os.path.join(root, folder)):
            subdirectories.sort()
            for name in sorted(names):
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                if name == "CMakeLists.txt" or name.endswith(".cmake"):
                    with open(path, encoding="utf-8") as text:
                        for number, line in enumerate(text, 1):
                            code = strip_cmake_comment(line)
                            if re.search(r"(^|[/\"\s{}])tests/", code):
                                faults.append(f"{relative}:{number}: {folder}/ may not use a folder of tests/")
                            for target in sorted(test_targets):
                                if re.search(r"(?<![A-Za-z0-9_])" + re.escape(target) + r"(?![A-Za-z0-9_])", code):
                                    faults.append(f"{relative}:{number}: {folder}/ may not use {target}, made in tests/")
                    continue
                if not name.endswith((".cpp", ".h")):
                    continue
                checked += 1
                with open(path, encoding="utf-8") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        kind, header = match.groups()
                        bases = [directory] + [os.path.join(root, base) for base in TOOL_ROOTS]
                        found = [os.path.join(base, header) for base in bases
                                 if os.path.isfile(os.path.join(base, header))]
                        in_tests = [os.path.join(base, header) for base in test_folders + [root]
                                    if os.path.isfile(os.path.join(base, header))]
                        reaches_tests = any(
                            os.path.realpath(candidate).startswith(os.path.realpath(tests) + os.sep)
                            for candidate in found)
                        if reaches_tests or (in_tests and not found) or header.startswith("tests/"):
                            where = os.path.relpath((found or in_tests or [header])[0], root).replace(os.sep, "/")
                            faults.append(f"{relative}:{number}: {folder}/ may not include from tests/ "
                                          f"(\"{header}\" is {where})")
                        elif kind == '"' and not found:
                            faults.append(f"{relative}:{number}: \"{header}\" is found neither beside the file "
                                          f"nor in {', '.join(base + '/' for base in TOOL_ROOTS)}")
    return faults, checked


def main(argv):
    if len(argv) != 2:
        print("usage: layer_check.py ROOT", file=sys.stderr)
        return 2
    source = os.path.join(os.path.abspath(argv[1]), "src")
    faults = []
    checked = 0
    for directory, subdirectories, names in os.walk(source):
        subdirectories.sort()
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, source).replace(os.sep, "/")
            folder = folder_of(relative)
            if folder is None:
                faults.append(f"src/{relative}: in no layer of the map")
                continue
            checked += 1
            with open(path, encoding="utf-8") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, header = match.groups()
                    if kind == '"' and not header.startswith(ALLOWED[folder]):
                        faults.append(f"src/{relative}:{number}: {folder}/ may not include \"{header}\"")
                    if kind == "<" and header.lower() == "windows.h" and not relative.startswith(
                            WINDOWS_HEADER_ALLOWED):
                        faults.append(f"src/{relative}:{number}: only platform/ and the entry point include <windows.h>")
    root = os.path.abspath(argv[1])
    more_faults, tool_files = tool_faults(root)
    faults += more_faults
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"all {checked} source files include only what their layer may use; "
          f"the {tool_files} files of tools/ and bench/ include nothing from tests/")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
