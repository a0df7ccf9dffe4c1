# shellcheck shell=bash disable=SC2034  # the variables are for the files that source this one
# The configuration of a Wine run and the Wine programs it starts; wine-env.sh
# sources this file first, and the other wine-*.sh files build on it. Needs
# nothing from them. Reads NUVELTO_WINE_CONFIG (x64, the default, x86 or
# wow64: wine-env.sh says what each runs) and sets:
#
#   NUVELTO_ROOT           the checkout, from this file's location (any
#                          checkout, any cwd)
#   NUVELTO_WINE_ARCH      the prefix's architecture (win64, win32)
#   WINE_LOADER            the Wine loader of that prefix (WINE_LOADER_32 or
#                          WINE_LOADER_64; a WINE_LOADER given overrides it)
#   WINESERVER             the wineserver, for prefixes of both architectures
#   NUVELTO_WINE_DIR       build/wine: the templates and Wine's own HOME
#   NUVELTO_TEMPLATE       the configuration's template prefix in it
#   NUVELTO_PROGRAM_BUILD  the build of the program (build/program, program-x86)
#   NUVELTO_TEST_BUILD     the build of the test programs (build/win, win-x86)
#
# An unknown configuration makes sourcing fail (status 2), with a message.
#
#   wine_log MESSAGE              prints MESSAGE on stderr, after the script's name
#   wine_32bit_unavailable        prints why this machine cannot run 32-bit Wine
#                                 and succeeds, when the configuration needs it
#                                 and the kernel runs no i386 code

NUVELTO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd -P)
NUVELTO_WINE_CONFIG=${NUVELTO_WINE_CONFIG:-x64}
# Each prefix gets the loader it needs, by its full path: Debian's `wine`
# wrapper starts the 32-bit loader whenever wine32 is installed, and that
# loader fails in a 64-bit prefix. In a 64-bit prefix the 64-bit loader
# starts a 32-bit program itself, through WoW64. (WINE_LOADER overrides it.)
WINE_LOADER_32=/usr/lib/wine/wine
WINE_LOADER_64=/usr/lib/wine/wine64
NUVELTO_WINE_DIR=${NUVELTO_WINE_DIR:-$NUVELTO_ROOT/build/wine}
case $NUVELTO_WINE_CONFIG in
x64 | wow64)
  NUVELTO_WINE_ARCH=win64
  WINE_LOADER=${WINE_LOADER:-$WINE_LOADER_64}
  NUVELTO_TEMPLATE=$NUVELTO_WINE_DIR/template
  ;;
x86)
  NUVELTO_WINE_ARCH=win32
  WINE_LOADER=${WINE_LOADER:-$WINE_LOADER_32}
  NUVELTO_TEMPLATE=$NUVELTO_WINE_DIR/template-win32
  ;;
*)
  printf '%s: NUVELTO_WINE_CONFIG is x64, x86 or wow64, not "%s"\n' "${0##*/}" "$NUVELTO_WINE_CONFIG" >&2
  # shellcheck disable=SC2317  # exit: when run rather than sourced
  return 2 2>/dev/null || exit 2
  ;;
esac
if [ "$NUVELTO_WINE_CONFIG" = x64 ]; then
  NUVELTO_PROGRAM_BUILD=$NUVELTO_ROOT/build/program
  NUVELTO_TEST_BUILD=$NUVELTO_ROOT/build/win
else
  NUVELTO_PROGRAM_BUILD=$NUVELTO_ROOT/build/program-x86
  NUVELTO_TEST_BUILD=$NUVELTO_ROOT/build/win-x86
fi
# Debian's wineserver wrapper starts the 64-bit server, which serves 32-bit
# and 64-bit prefixes alike; it adds -p0, and a later -p overrides that.
WINESERVER=${WINESERVER:-$(command -v wineserver || echo wineserver)}

wine_log() { printf '%s: %s\n' "${0##*/}" "$*" >&2; }

# The x86 program needs Wine's 32-bit side in both of its configurations (under
# WoW64 the 64-bit loader hands a 32-bit program to the 32-bit one), and that
# is i386 Linux code. Some kernels run none: there exec fails with ENOEXEC.
# Prints the reason and succeeds only then; a missing loader is no reason to
# skip (scripts/setup.sh installs wine32), and the run that needs it fails.
wine_32bit_unavailable() {
  local out
  [ "$NUVELTO_WINE_CONFIG" = x64 ] && return 1
  out=$("$WINE_LOADER_32" --version 2>&1) && return 1
  case $out in
  *"Exec format error"*)
    echo "this machine's kernel runs no 32-bit (i386) code, so Wine's 32-bit side cannot start" \
      "($WINE_LOADER_32: Exec format error)"
    return 0
    ;;
  esac
  return 1
}
