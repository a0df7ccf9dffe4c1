# shellcheck shell=bash
# Helpers for running nuvelto and its tests under Wine. Source this file;
# nothing here touches the user's own Wine prefix or X display.
#
# NUVELTO_WINE_CONFIG (read when this file is sourced) says which program runs
# on which Windows:
#   x64     the x64 program on a 64-bit Windows (a win64 prefix), the default
#   x86     the x86 program on a 32-bit Windows (a win32 prefix)
#   wow64   the x86 program on a 64-bit Windows, through WoW64
# and so which prefix, template and Wine loader the helpers below use
# (WINE_LOADER, NUVELTO_TEMPLATE), and which builds hold the program and the
# test programs (NUVELTO_PROGRAM_BUILD, NUVELTO_TEST_BUILD).
#
# The helpers live in four files, sourced here; the header of each says what
# it holds, and what it needs from the others:
#
# wine-config.sh, the configuration and the Wine programs it starts
#   wine_32bit_unavailable        prints why this machine cannot run 32-bit Wine
#                                 and succeeds, when the configuration needs it
#                                 and the kernel runs no i386 code
# wine-display.sh, the private X display
#   xvfb_start STATEDIR           starts a private Xvfb, exports DISPLAY
#   xvfb_stop STATEDIR            stops the Xvfb that xvfb_start recorded there
# wine-prefix.sh, Wine's environment, the template and the prefixes
#   wine_env                      exports the environment every Wine process gets
#   wine_template_ensure          builds the configuration's template once (build/wine/template,
#                                 template-win32; reused while valid)
#   wine_prefix_clone DEST        makes a throw-away prefix from the template
#   wine_reg_import PREFIX FILE   imports a UTF-8 .reg text in one regedit run
#   wine_path PATH                prints the Z: path Wine gives the Linux PATH
# wine-server.sh, the wineserver of a prefix
#   wine_server_start PREFIX      starts a warm, persistent wineserver for PREFIX
#   wine_server_stop PREFIX       kills that server and every process in PREFIX
#
# Paths derive from the files' location, so any checkout and any cwd work.

# For shellcheck, SCRIPTDIR is the folder of the script it checks: this
# file's own (scripts/lib) or that of a caller (scripts, bench).
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/lib source-path=SCRIPTDIR/../scripts/lib
# An unknown configuration stops here, with wine-config.sh's status (2).
# shellcheck source=wine-config.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-config.sh" || return 2>/dev/null || exit 2
# shellcheck source=wine-display.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-display.sh"
# shellcheck source=wine-prefix.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"
# shellcheck source=wine-server.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-server.sh"
