#!/usr/bin/env python3
"""layer_check.py ROOT

Checks that the source folders of ROOT/src include only what their layer
may use (the layer map in the README and each folder's CMakeLists.txt):

  platform/system/    platform/system/
  platform/pictures/  platform/pictures/, platform/system/
  platform/toolkit/   platform/
  catalogue/          catalogue/, platform/
  apply/              apply/, catalogue/, platform/
  shell/              anything

and that <windows.h> is included only under platform/ and by the entry point
(shell/main.cpp). Names each include that breaks a rule; exits 1 then.
"""

import os
import re
import sys

ALLOWED = {
    "platform/system": ("platform/system/",),
    "platform/pictures": ("platform/pictures/", "platform/system/"),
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
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"all {checked} source files include only what their layer may use")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
