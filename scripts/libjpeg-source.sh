# Sourced by the libjpeg-turbo builds: Debian's source package, unpacked and
# with Debian's patches applied.
#   libjpeg_source WORK   downloads into WORK and prints the source folder

libjpeg_source() {
  local work=$1 orig debian src patch
  # apt-get source needs a deb-src entry.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
    else
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >>/etc/apt/sources.list
    fi
    apt-get update -qq >&2
  fi
  ( cd "$work" && apt-get source --download-only libjpeg-turbo >/dev/null 2>&1 )
  orig=$(ls "$work"/libjpeg-turbo_*.orig.tar.gz | head -n 1)
  debian=$(ls "$work"/libjpeg-turbo_*.debian.tar.* | head -n 1)
  tar -xzf "$orig" -C "$work"
  tar -xf "$debian" -C "$work"
  src=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
  [ -n "$src" ] || { echo "libjpeg_source: no libjpeg-turbo source unpacked in $work" >&2; return 1; }
  if [ -f "$work/debian/patches/series" ]; then
    while read -r patch; do
      case "$patch" in '' | '#'*) continue ;; esac
      patch -d "$src" -p1 -s <"$work/debian/patches/$patch" || return 1
    done <"$work/debian/patches/series"
  fi
  printf '%s\n' "$src"
}
