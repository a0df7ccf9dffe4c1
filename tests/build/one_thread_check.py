#!/usr/bin/env python3
"""one_thread_check.py EXE...
   one_thread_check.py --must-refuse NAME[,NAME...] EXE

Checks that each EXE runs on its one thread, with no timer: it neither
imports nor names, for a lookup at run time, a call that starts a thread,
hands work to the system's thread pool or sets a timer:

  CreateThread, _beginthread, _beginthreadex, SetTimer,
  CreateTimerQueueTimer, SetWaitableTimer, QueueUserWorkItem,
  TrySubmitThreadpoolCallback, and every CreateThreadpool* call.

The import table is read with the one PE reader (tools/pe_image.py); then
the whole file is searched for each name as a word of its own, in ANSI
(what GetProcAddress takes) and in UTF-16 (a name kept as wide text), so a
name looked up at run time shows as well as an imported one.

Prints one line for each name found, saying where; exits 1 when one is
found, 2 when a file cannot be read or is no PE image.

With --must-refuse the check runs on one program that uses each NAME: it
passes only when the check fails and finds exactly those names, so the
check is shown to catch what it looks for.
"""

import os
import re
import sys

# The one PE reader, shared with the other build checks and the release script.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_image import Image, NotPe  # noqa: E402

NAMES = ("CreateThread", "_beginthread", "_beginthreadex", "SetTimer", "CreateTimerQueueTimer",
         "SetWaitableTimer", "QueueUserWorkItem", "TrySubmitThreadpoolCallback")
PREFIXES = ("CreateThreadpool",)
WORD = "A-Za-z0-9_"


def pattern(encode):
    """A regular expression over the file's bytes that finds every name and
    every name with a listed prefix, standing as a word of its own, in the
    text encoding ENCODE (str -> bytes)."""
    def char_class(chars):
        # One character of CHARS, encoded: ANSI is one byte, UTF-16 two.
        return b"(?:" + b"|".join(re.escape(encode(c)) for c in chars) + b")"
    word_char = char_class([chr(c) for c in range(128) if re.match(f"[{WORD}]", chr(c))])
    names = [re.escape(encode(name)) for name in sorted(NAMES, key=len, reverse=True)]
    names += [re.escape(encode(prefix)) + word_char + b"*" for prefix in PREFIXES]
    alternatives = b"|".join(names)
    return re.compile(b"(?<!" + word_char + b")(" + alternatives + b")(?!" + word_char + b")")


ENCODINGS = (("ANSI", lambda text: text.encode("ascii")), ("UTF-16", lambda text: text.encode("utf-16-le")))
PATTERNS = [(label, pattern(encode)) for label, encode in ENCODINGS]


def forbidden(name):
    return name in NAMES or any(name.startswith(prefix) for prefix in PREFIXES)


def findings(exe):
    """[(name, where)] for EXE; raises OSError or NotPe."""
    with open(exe, "rb") as f:
        data = f.read()
    image = Image(data)
    found = []
    for entry in image.imports():
        if entry.name is not None and forbidden(entry.name):
            found.append((entry.name, f"imported from {entry.dll}"))
    for label, regex in PATTERNS:
        for match in regex.finditer(data):
            name = match.group(1).decode("utf-16-le" if label == "UTF-16" else "ascii")
            found.append((name, f"named in {label} at file offset {match.start():#x}"))
    return found


def main(argv):
    refuse = None
    if len(argv) == 4 and argv[1] == "--must-refuse":
        refuse = set(argv[2].split(","))
        argv = argv[:1] + argv[3:]
    if len(argv) < 2 or (refuse is not None and len(argv) != 2) or argv[1].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    for exe in argv[1:]:
        try:
            found = findings(exe)
        except OSError as error:
            print(f"cannot read {exe}: {error.strerror}", file=sys.stderr)
            return 2
        except NotPe as error:
            print(f"{exe}: {error}", file=sys.stderr)
            return 2
        for name, where in found:
            print(f"{exe}: {name}: {where}")
        if refuse is not None:
            names = {name for name, _ in found}
            if names != refuse:
                print(f"{exe}: expected exactly {', '.join(sorted(refuse))} to be found, "
                      f"found {', '.join(sorted(names)) or 'nothing'}")
                return 1
            print(f"{exe}: refused, as it must be")
            return 0
        if found:
            failed = True
        else:
            print(f"{exe}: no thread, thread pool or timer call imported or named")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
