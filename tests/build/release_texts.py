"""The texts of the release archive, for release_check.py: the notices
against the sources they were taken from, and the release number where the
archive shows it.

    notice_faults(texts, expected)    THIRD-PARTY-NOTICES.txt and the link maps
    release_faults(texts, expected)   the programs' version, README.txt's
                                      release line and example path, and
                                      CHANGES.txt's entries, against the
                                      change list's top entry
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import link_map  # noqa: E402

IJG_SENTENCE = "This software is based in part on the work of the Independent JPEG Group."
# What the notices must hold for each origin of what the link maps show.
NOTICE_OF_ORIGIN = {"libjpeg-turbo": IJG_SENTENCE, "mingw-w64": "MinGW-w64 runtime licensing",
                    "gcc": "GCC Runtime Library Exception"}
# A release's heading in CHANGES.txt: its number over a line of "-".
CHANGES_ENTRY = re.compile(r"^(\d+\.\d+\.\d+-r\d+)\n-+$", re.MULTILINE)
EXAMPLE_PATH = re.compile(r"C:\\Tools\\nuvelto-([^\\\s]*)\\")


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


def release_faults(texts, expected):
    release, version = expected.release, expected.version
    faults = []
    if not release.startswith(".".join(version.split(".")[:3]) + "-r"):
        faults.append(f"the programs' version {version} is not that of the release {release} (the change list's "
                      "top entry)")
    # The first line below the title: "nuvelto", a line of "=", a blank line.
    readme = texts.get("README.txt", "").split("\n")
    line = f"リリース {release} (プログラム {version}) / release {release} (programs {version})"
    shown = readme[3] if len(readme) > 3 else None
    if shown != line:
        faults.append(f"README.txt's release line is {shown!r}, not {line!r}")
    paths = EXAMPLE_PATH.findall(texts.get("README.txt", ""))
    if not paths or any(path != release for path in paths):
        faults.append(f"README.txt's example paths name the folders {['nuvelto-' + p for p in sorted(set(paths))]}, "
                      f"not nuvelto-{release}")
    changes = texts.get("CHANGES.txt")
    if changes is None:
        return faults + ["no CHANGES.txt"]
    entries = CHANGES_ENTRY.findall(changes)
    if entries[:1] != [release]:
        faults.append(f"CHANGES.txt's top entry is {(entries or ['none'])[0]}, not the release {release}")
    if entries != expected.entries:
        faults.append(f"CHANGES.txt's entries {entries} are not the change list's {expected.entries}")
    if "<!--" in changes:
        faults.append("CHANGES.txt holds the change list's note for maintainers")
    return faults
