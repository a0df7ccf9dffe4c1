"""The licence notices of what the programs link, taken from the sources
that the build used, and what their link maps say is in them (release.py).

    libjpeg_notices(prefixes)   libjpeg-turbo's version, LICENSE.md and the
                                LEGAL ISSUES section of README.ijg, from each
                                install the programs were linked with
    linked_origins(maps)        the origins of everything in the programs,
                                and the GCC versions of their runtime;
                                refuses what no notice covers
"""

import os
import re
import sys

# The one link-map reader, beside the PE reader in tools/.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import link_map  # noqa: E402

IJG_SENTENCE = "This software is based in part on the work of the Independent JPEG Group."
LIBJPEG_DOCS = os.path.join("share", "doc", "libjpeg-turbo")
# README.ijg's sections: a title line over a line of "=".
IJG_SECTION = re.compile(r"^([A-Z][A-Z ]+)\n=+\n", re.MULTILINE)
# What each origin of the link map needs in THIRD-PARTY-NOTICES.txt.
NOTICE_OF_ORIGIN = {
    "libjpeg-turbo": IJG_SENTENCE,
    "mingw-w64": "COPYING.MinGW-w64-runtime.txt",
    "gcc": "GCC Runtime Library Exception",
}


class ReleaseError(Exception):
    pass


def read_bytes(path, what):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as error:
        raise ReleaseError(f"cannot read {what} {path}: {error.strerror}")


def read_text(path, what):
    try:
        return read_bytes(path, what).decode("utf-8")
    except UnicodeDecodeError:
        raise ReleaseError(f"{what} {path} is not UTF-8 text")


def ijg_legal_issues(readme):
    """The LEGAL ISSUES section of README.ijg, title included, up to the next
    section's title."""
    titles = list(IJG_SECTION.finditer(readme))
    for i, title in enumerate(titles):
        if title.group(1) == "LEGAL ISSUES":
            end = titles[i + 1].start() if i + 1 < len(titles) else len(readme)
            return readme[title.start():end].rstrip()
    raise ReleaseError("README.ijg has no LEGAL ISSUES section")


def libjpeg_notices(prefixes):
    """(version, LICENSE.md, the licence section of README.ijg) of the
    libjpeg-turbo installs, which must agree."""
    found = []
    for prefix in prefixes:
        config = read_text(os.path.join(prefix, "include", "jconfig.h"), "libjpeg-turbo's configuration header")
        version = re.search(r"^#define\s+LIBJPEG_TURBO_VERSION\s+(\S+)", config, re.MULTILINE)
        if not version:
            raise ReleaseError(f"{prefix}/include/jconfig.h names no LIBJPEG_TURBO_VERSION")
        docs = os.path.join(prefix, LIBJPEG_DOCS)
        found.append((version.group(1),
                      read_text(os.path.join(docs, "LICENSE.md"), "libjpeg-turbo's licence").rstrip(),
                      ijg_legal_issues(read_text(os.path.join(docs, "README.ijg"), "libjpeg-turbo's README.ijg"))))
    if any(each != found[0] for each in found[1:]):
        raise ReleaseError("the libjpeg-turbo installs of the two programs differ in version or licence: "
                           + ", ".join(prefixes))
    return found[0]


def linked_origins(maps):
    """The origins of everything the link maps show in the programs, and the
    GCC versions whose runtime is in them; refuses what no notice covers."""
    origins, gcc_versions = set(), set()
    for path in maps:
        text = read_text(path, "the link map")
        turbojpeg = link_map.turbojpeg_symbols(text)
        if turbojpeg:
            raise ReleaseError(f"{path} links the TurboJPEG API ({', '.join(turbojpeg)}): its BSD licence "
                               "would have to be in THIRD-PARTY-NOTICES.txt")
        for found in sorted(link_map.inputs(text)):
            kind = link_map.origin(found)
            if kind is None:
                raise ReleaseError(f"{path} links {found}, which no notice of the release covers")
            origins.add(kind)
            if kind == "gcc":
                gcc_versions.add(link_map.gcc_version(found))
    return origins, gcc_versions
