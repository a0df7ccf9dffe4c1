# shellcheck shell=bash
# Debian packages and where apt takes them from, for scripts/setup.sh and the
# emulated guest (scripts/lib/guest/guest-root.sh). Source this file.
#
#   packages_missing PKG...      prints the packages of the list that are not
#                                installed, one a line
#   packages_install PKG...      installs those that are missing (apt-get; needs
#                                root), saying which; fails naming them when
#                                it cannot
#   apt_archive                  prints "URI SUITE": the machine's own Debian
#                                archive and release, as apt is configured
#                                (sources.list or deb822 .sources), for a
#                                guest of the same release from the same mirror

packages_missing() {
  local p
  for p in "$@"; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] || printf '%s\n' "$p"
  done
}

packages_install() {
  local missing
  mapfile -t missing < <(packages_missing "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  printf '== installing %s\n' "${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "${0##*/}: these packages are missing and installing them needs root: ${missing[*]}" >&2
    return 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" ||
    { echo "${0##*/}: installing ${missing[*]} failed" >&2; return 1; }
}

# The entry of the release itself (bookworm), not its -updates or -security
# suites: the URI of the first deb entry that names it.
apt_archive() {
  local release file uri
  release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$release" ] || { echo "${0##*/}: /etc/os-release names no release" >&2; return 1; }
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    uri=$(awk -v release="$release" '
      function flush() { if (deb && has && uri != "" && !found) { print uri; found = 1 } deb = has = 0; uri = "" }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == release) has = 1 }
      END { flush() }' "$file")
    [ -n "$uri" ] && { echo "${uri%/} $release"; return 0; }
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    uri=$(awk -v release="$release" '
      $1 == "deb" { i = 2; if ($i ~ /^\[/) while ($i !~ /\]$/) i++; if ($i ~ /^\[/ || $i ~ /\]$/) i++;
                    if ($(i + 1) == release) { print $i; exit } }' "$file")
    [ -n "$uri" ] && { echo "${uri%/} $release"; return 0; }
  done
  echo "${0##*/}: apt names no Debian archive for $release (/etc/apt/sources.list, /etc/apt/sources.list.d/)" >&2
  return 1
}
