#!/usr/bin/env python3
"""guest_results.py RESULTS [NAME...]

Reads the JUnit results that ctest wrote in the emulated PC and prints one
line a test. Passes only when every test ran and passed (ctest counts a
skipped test as passed, and a guest that could not run 32-bit code would
skip every one) and, when NAMEs are given, every NAME is among them.
"""

import sys
import xml.etree.ElementTree as ElementTree


def main(argv):
    if not argv:
        print(__doc__.split("\n\n")[0], file=sys.stderr)
        return 2
    try:
        cases = ElementTree.parse(argv[0]).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError) as error:
        print(f"guest_results.py: no readable results in {argv[0]}: {error}", file=sys.stderr)
        return 1
    outcome = {}
    for case in cases:
        if case.find("skipped") is not None or case.get("status") == "notrun":
            outcome[case.get("name")] = "skipped"
        elif case.find("failure") is not None or case.find("error") is not None or case.get("status") != "run":
            outcome[case.get("name")] = "failed"
        else:
            outcome[case.get("name")] = "passed"
    for name in sorted(outcome):
        print(f"  {outcome[name]:8} {name}")
    bad = sorted(name for name, result in outcome.items() if result != "passed")
    missing = [name for name in argv[1:] if name not in outcome]
    if not outcome:
        print("guest_results.py: the guest ran no test", file=sys.stderr)
    if bad:
        print(f"guest_results.py: not passed in the guest: {', '.join(bad)}", file=sys.stderr)
    if missing:
        print(f"guest_results.py: did not run in the guest: {', '.join(missing)}", file=sys.stderr)
    return 0 if outcome and not bad and not missing else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
