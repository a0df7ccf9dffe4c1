# shellcheck shell=bash
# Sourced by scripts/setup.sh and the libjpeg-turbo builds: Debian's source
# package, unpacked and with Debian's patches applied.
#
#   libjpeg_source_entry_ensure   makes sure apt knows a deb-src entry, which
#                                 `apt-get source` needs. When there is none,
#                                 it adds one beside the existing deb entries,
#                                 runs apt-get update, and says on stderr which
#                                 file it changed and how to undo it. Only
#                                 scripts/setup.sh calls it.
#   libjpeg_source WORK           downloads into WORK and prints the source
#                                 folder; fails, naming setup.sh, when there is
#                                 no deb-src entry (it never changes the
#                                 machine's package sources itself)

libjpeg_source_log() { printf '%s: %s\n' "${0##*/}" "$*" >&2; }

libjpeg_source_entry_present() {
  grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list ||
    grep -rqs '^deb-src' /etc/apt/sources.list.d/
}

libjpeg_source_entry_ensure() {
  local file=/etc/apt/sources.list.d/debian.sources lines
  libjpeg_source_entry_present && return 0
  if [ "$(id -u)" -ne 0 ]; then
    libjpeg_source_log "apt has no deb-src entry, which 'apt-get source libjpeg-turbo' needs; adding one needs root"
    return 1
  fi
  if [ -f "$file" ] && grep -q '^Types: deb$' "$file"; then
    libjpeg_source_log "changing the machine's package sources: $file, 'Types: deb' becomes 'Types: deb deb-src'" \
      "(apt-get source needs it for libjpeg-turbo's source package);" \
      "to undo: sed -i 's/^Types: deb deb-src\$/Types: deb/' $file && apt-get update"
    sed -i 's/^Types: deb$/Types: deb deb-src/' "$file"
  else
    file=/etc/apt/sources.list
    lines=$(sed -n 's/^deb /deb-src /p' "$file" 2>/dev/null)
    if [ -z "$lines" ]; then
      libjpeg_source_log "no deb entry in $file or /etc/apt/sources.list.d/debian.sources to copy a deb-src entry from;" \
        "add a deb-src entry for Debian's main archive, then run scripts/setup.sh again"
      return 1
    fi
    libjpeg_source_log "changing the machine's package sources: appending these lines to $file" \
      "(apt-get source needs them for libjpeg-turbo's source package); to undo, delete them and run apt-get update:"
    printf '  %s\n' "${lines//$'\n'/$'\n  '}" >&2
    printf '%s\n' "$lines" >>"$file"
  fi
  libjpeg_source_log "running apt-get update for the new deb-src entry"
  apt-get update -qq >&2
}

libjpeg_source() {
  local work=$1 orig debian src patch
  if ! libjpeg_source_entry_present; then
    libjpeg_source_log "apt has no deb-src entry, so libjpeg-turbo's source cannot be fetched:" \
      "run scripts/setup.sh (as root), which adds one and says so"
    return 1
  fi
  ( cd "$work" && apt-get source --download-only libjpeg-turbo >/dev/null 2>&1 ) ||
    { libjpeg_source_log "apt-get source --download-only libjpeg-turbo failed in $work"; return 1; }
  orig=$(ls "$work"/libjpeg-turbo_*.orig.tar.gz | head -n 1)
  debian=$(ls "$work"/libjpeg-turbo_*.debian.tar.* | head -n 1)
  tar -xzf "$orig" -C "$work"
  tar -xf "$debian" -C "$work"
  src=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
  [ -n "$src" ] || { libjpeg_source_log "no libjpeg-turbo source unpacked in $work"; return 1; }
  if [ -f "$work/debian/patches/series" ]; then
    while read -r patch; do
      case "$patch" in '' | '#'*) continue ;; esac
      patch -d "$src" -p1 -s <"$work/debian/patches/$patch" || return 1
    done <"$work/debian/patches/series"
  fi
  printf '%s\n' "$src"
}
