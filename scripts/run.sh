#!/usr/bin/env bash
# Builds nuvelto and runs it under Wine with demo pictures.
#
#   scripts/run.sh [LETTER]
#
# LETTER is passed to the program as its colour option. NUVELTO_ARCH=x86 runs
# the x86 program (dist/x86/nuvelto.exe) on a 32-bit Windows (a 32-bit Wine
# prefix) instead of the x64 program on a 64-bit one. NUVELTO_DPI, when
# set (120, 144, 192, ...), is the screen's DPI that Wine gives the program
# (LogPixels), so that the window shows as on a screen at 125 %, 150 % or
# 200 % scale; the desktop stays 800x600 pixels. The program runs in
# build/demo-prefix-x64 (or -x86), made afresh each time from the template
# prefix of its architecture: Windows 7
# as Wine reports it by default, a Wine virtual desktop of 800x600, and the
# demo pictures in C:\windows\Web\Wallpaper, laid out as today's systems lay
# it out (most in the subfolders Windows, Theme1 and Theme2), with
# Windows\img0.jpg registered as the desktop picture.
#
# With DISPLAY set, the program opens there and the script returns when it
# is closed. Without DISPLAY, the script starts its own Xvfb, waits until the
# program's window is drawn on the screen (at most 60 s for the window to
# paint, then 30 s for its pixels to arrive and stay), saves the virtual
# desktop to build/screenshot.png, closes the program and stops Xvfb.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
case ${NUVELTO_ARCH:-x64} in
x64) NUVELTO_WINE_CONFIG=x64 program=dist/nuvelto.exe ;;
x86) NUVELTO_WINE_CONFIG=x86 program=dist/x86/nuvelto.exe ;;
*) echo "run.sh: NUVELTO_ARCH is x64 or x86, not '$NUVELTO_ARCH'" >&2; exit 2 ;;
esac
"$here/setup.sh"

# shellcheck source-path=SCRIPTDIR source=lib/wine/wine-env.sh
. "$here/lib/wine/wine-env.sh"
root=$NUVELTO_ROOT
build="$root/build"
prefix="$build/demo-prefix-$NUVELTO_WINE_CONFIG"
pictures="$build/demo-pictures"
probe="$NUVELTO_TEST_BUILD/tests/wine/window_probe.exe"
screenshot="$build/screenshot.png"
state="$build/run-state"

if reason=$(wine_32bit_unavailable); then
  echo "run.sh: the x86 program cannot run here: $reason" >&2
  exit 1
fi
wine_env
user_display=${DISPLAY:-}

cleanup() {
  wine_server_stop "$prefix"
  [ -z "$user_display" ] && xvfb_stop "$state"
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

wine_template_ensure

# The stamp names the layout, so a folder of an older layout is made anew.
stamp="$pictures/.complete-subfolders"
if [ ! -f "$stamp" ]; then
  rm -rf "$pictures"
  "$here/lib/wine/make-demo-pictures.sh" "$pictures"
  touch "$stamp"
fi

# A fresh demo prefix; a server left over from an interrupted run goes first.
[ -d "$prefix" ] && wine_server_stop "$prefix"
rm -rf "$prefix"
wine_prefix_clone "$prefix"
mkdir -p "$prefix/drive_c/windows/Web/Wallpaper"
cp -r "$pictures"/* "$prefix/drive_c/windows/Web/Wallpaper/"
cat >"$build/demo-prefix.reg.txt" <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="800x600"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"WallPaper"="C:\\Windows\\Web\\Wallpaper\\Windows\\img0.jpg"
EOF
if [ -n "${NUVELTO_DPI:-}" ]; then
  [[ $NUVELTO_DPI =~ ^[1-9][0-9]{1,2}$ ]] || { echo "run.sh: NUVELTO_DPI must be a DPI such as 144" >&2; exit 2; }
  printf '"LogPixels"=dword:%08x\n' "$NUVELTO_DPI" >>"$build/demo-prefix.reg.txt"
fi
wine_reg_import "$prefix" "$build/demo-prefix.reg.txt"
# The desktop reads its settings when it starts: let this server end first.
WINEPREFIX="$prefix" "$WINESERVER" -w
export WINEPREFIX="$prefix"

args=()
[ $# -ge 1 ] && args=("$1")

if [ -n "$user_display" ]; then
  echo "running $program ${args[*]} on $user_display (prefix $prefix)"
  rc=0
  "$WINE_LOADER" "$root/$program" "${args[@]}" || rc=$?
  exit $rc
fi

xvfb_start "$state"
log="$build/run.log"
echo "running $program ${args[*]} on a private display $DISPLAY (log $log)"
setsid "$WINE_LOADER" "$root/$program" "${args[@]}" </dev/null >"$log" 2>&1 &
# The probe returns once the window and its controls have painted, with the
# window's place on the desktop.
if ! found=$("$WINE_LOADER" "$probe" nuvelto 60000 </dev/null 2>>"$log"); then
  echo "run.sh: no painted nuvelto window within 60 s; log $log" >&2
  exit 1
fi
found=${found//$'\r'/}
echo "window: ${found%%$'\n'*}"
read -r left top width height <<<"${found#*$'\n'}"
area="${width}x${height}+${left}+${top}"

# The virtual desktop is the X window Wine names "Default - Wine desktop".
desktop=$(xdotool search --name 'Wine desktop' | head -n1 || true)
capture() {
  if [ -n "$desktop" ]; then
    xwd -display "$DISPLAY" -id "$desktop" -silent | convert xwd:- "miff:$1"
  else
    xwd -display "$DISPLAY" -root -silent | convert xwd:- -crop 800x600+0+0 +repage "miff:$1"
  fi
}

# Wine puts a window's pixels on the X screen a moment after the window has
# painted them. The screenshot is taken once the window's area shows more
# than one colour and has not changed between two captures half a second
# apart.
capture_file="$state/desktop.miff"
deadline=$((SECONDS + 30))
previous=
while :; do
  capture "$capture_file"
  colours=0 signature=
  read -r colours signature < <(convert "$capture_file" -crop "$area" +repage -format '%k %#\n' info:) || true
  [ "$colours" -gt 1 ] && [ "$signature" = "$previous" ] && break
  if [ $SECONDS -ge $deadline ]; then
    echo "run.sh: the window's area $area on the desktop was not drawn and steady within 30 s; log $log" >&2
    exit 1
  fi
  previous=$signature
  sleep 0.5
done
convert "$capture_file" "png:$screenshot"
echo "screenshot: $screenshot"
