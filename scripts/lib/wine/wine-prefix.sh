# shellcheck shell=bash
# Wine's environment, the template prefix and the throw-away prefixes made
# from it. Needs from wine-config.sh (wine-env.sh sources both): wine_log,
# NUVELTO_WINE_CONFIG, NUVELTO_WINE_ARCH, NUVELTO_WINE_DIR, NUVELTO_TEMPLATE,
# WINE_LOADER and WINESERVER (a template build waits for and kills the
# prefix's server itself; wine-server.sh is for the prefixes cloned from it).
#
#   wine_env                      exports the environment every Wine process gets
#   wine_template_ensure          builds the configuration's template once (build/wine/template,
#                                 template-win32; reused while valid)
#   wine_prefix_clone DEST        makes a throw-away prefix from the template
#   wine_reg_import PREFIX FILE   imports a UTF-8 .reg text in one regedit run
#   wine_path PATH                prints the Z: path Wine gives the Linux PATH

# Bump when the template recipe changes; a template with another stamp is rebuilt.
NUVELTO_TEMPLATE_RECIPE=3

# The registry settings every prefix starts with: Wine's own fonts (caption
# buttons), the Japanese UI font name resolving to itself, and frames drawn by
# Wine when no window manager runs.
wine_template_reg() {
  cat <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts]
"Path"="Z:\\usr\\share\\wine\\fonts"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"ＭＳ Ｐゴシック"="IPAPGothic"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
EOF
}

wine_env() {
  # Wine's HOME is a private folder: the prefix's shell folders and anything
  # else Wine keeps per user stay out of the real home. X authority still
  # comes from the real one when a user's display is used.
  if [ -z "${XAUTHORITY:-}" ] && [ -n "${HOME:-}" ] && [ -f "$HOME/.Xauthority" ]; then
    export XAUTHORITY="$HOME/.Xauthority"
  fi
  mkdir -p "$NUVELTO_WINE_DIR/home"
  export HOME="$NUVELTO_WINE_DIR/home"
  # Japanese ANSI code page (932) needs the generated ja_JP.UTF-8 locale and
  # nothing that overrides LANG. NUVELTO_WINE_LANG picks another locale for
  # the groups that check the program on a Western system (C.UTF-8: 1252).
  unset LC_ALL LC_CTYPE LC_MESSAGES LC_COLLATE LC_NUMERIC LC_TIME LC_MONETARY LANGUAGE
  export LANG=${NUVELTO_WINE_LANG:-ja_JP.UTF-8}
  export WINEDEBUG=-all
  # No menu entries or file associations written to the host. A group may add
  # overrides of its own (NUVELTO_WINE_DLLOVERRIDES, same syntax): Wine reads
  # them from the environment a process starts with, so every process of the
  # group gets them.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d${NUVELTO_WINE_DLLOVERRIDES:+;$NUVELTO_WINE_DLLOVERRIDES}"
  export WINEARCH=$NUVELTO_WINE_ARCH
}

# Imports a .reg text (UTF-8, as written in the scripts) into PREFIX with one
# regedit run. regedit gets it as UTF-16LE with a byte-order mark, which keeps
# non-ASCII names (such as the Japanese font name) intact. The server is left
# running; callers stop or wait for it.
wine_reg_import() {
  local prefix=$1 text=$2 name
  name="nuvelto-import-$$.reg"
  { printf '\xff\xfe'; sed 's/\r*$/\r/' "$text" | iconv -f UTF-8 -t UTF-16LE; } >"$prefix/drive_c/$name"
  WINEPREFIX="$prefix" "$WINE_LOADER" regedit /S "C:\\$name" </dev/null >>"$prefix.log" 2>&1
  local rc=$?
  rm -f "$prefix/drive_c/$name"
  return $rc
}

wine_template_key() {
  { echo "recipe $NUVELTO_TEMPLATE_RECIPE $NUVELTO_WINE_ARCH"; "$WINE_LOADER" --version; wine_template_reg; } | sha256sum | cut -d' ' -f1
}

wine_template_valid() {
  local key=$1 t=$NUVELTO_TEMPLATE
  [ -f "$t/.nuvelto-template" ] && [ "$(cat "$t/.nuvelto-template")" = "$key" ] &&
    [ -f "$t/system.reg" ] && [ -f "$t/user.reg" ] && [ -f "$t/drive_c/windows/system32/kernel32.dll" ] &&
    wine_template_has_wow64_side "$t"
}

# The 32-bit DLLs of a 64-bit prefix, which WoW64 loads, are only made by a
# wineboot that could run 32-bit code: a template built where none runs
# lacks them, and the x86 program fails to start in it ("could not load
# kernel32.dll"). The wow64 configuration builds such a template again.
wine_template_has_wow64_side() {
  [ "$NUVELTO_WINE_CONFIG" != wow64 ] || [ -f "$1/drive_c/windows/syswow64/kernel32.dll" ]
}

# Steps of a template build into NEW; each failure ends it (callers test the
# result, where `set -e` would not apply).
wine_template_build() {
  local new=$1 log=$2 link
  # No display needed. wineboot starts the prefix's server, which lives on
  # until -w has seen everything written.
  WINEPREFIX="$new" env -u DISPLAY "$WINE_LOADER" wineboot -i </dev/null >>"$log" 2>&1 || return 1
  wine_template_reg >"$NUVELTO_TEMPLATE.reg.txt" || return 1
  wine_reg_import "$new" "$NUVELTO_TEMPLATE.reg.txt" || return 1
  WINEPREFIX="$new" "$WINESERVER" -w || return 1
  # The user's shell folders (Desktop, Documents...) are links to HOME; a
  # test prefix gets plain folders of its own instead.
  while read -r link; do
    rm -f "$link" && mkdir -p "$link" || return 1
  done < <(find "$new/drive_c/users" -mindepth 2 -maxdepth 2 -type l)
  # The import landed (Wine stores non-ASCII names as \x escapes).
  if ! grep -qF '"\xff2d\xff33 \xff30\x30b4\x30b7\x30c3\x30af"="IPAPGothic"' "$new/system.reg" ||
    ! grep -qF '"Managed"="N"' "$new/user.reg" ||
    ! grep -qF '"Path"="Z:\\usr\\share\\wine\\fonts"' "$new/user.reg"; then
    echo "the registry settings are missing from the new prefix" >>"$log"
    return 1
  fi
  rm -f "$new/wineserver"
}

# Builds the template prefix of the configuration's architecture (wineboot -i
# takes 15-20 s), unless a valid one is there. Concurrent callers wait for each other.
wine_template_ensure() {
  local key lockfd new log start
  wine_env
  mkdir -p "$NUVELTO_WINE_DIR"
  key=$(wine_template_key)
  exec {lockfd}>"$NUVELTO_TEMPLATE.lock"
  flock "$lockfd"
  if wine_template_valid "$key"; then
    exec {lockfd}>&-
    return 0
  fi
  start=$SECONDS
  wine_log "building the Wine template prefix in $NUVELTO_TEMPLATE"
  new="$NUVELTO_TEMPLATE.new"
  log="$new.log"
  rm -rf "$new" "$NUVELTO_TEMPLATE"
  : >"$log"
  if ! wine_template_build "$new" "$log"; then
    wine_log "building the template failed; log $log:"
    tail -n 20 "$log" >&2
    WINEPREFIX="$new" "$WINESERVER" -k >/dev/null 2>&1 || true
    exec {lockfd}>&-
    return 1
  fi
  echo "$key" >"$new/.nuvelto-template"
  mv "$new" "$NUVELTO_TEMPLATE"
  mv "$log" "$NUVELTO_TEMPLATE.log"
  wine_log "template ready in $((SECONDS - start)) s"
  exec {lockfd}>&-
}

# A new prefix at DEST from the template: hard links for the 700 MB of DLLs
# (0.02 s), own copies of every file Wine rewrites in place (it writes a
# registry file with several links in place, which would change the
# template).
wine_prefix_clone() {
  local dest=$1 f
  [ -e "$dest" ] && { wine_log "refusing to clone over existing $dest"; return 1; }
  cp -al "$NUVELTO_TEMPLATE" "$dest" || return 1
  for f in system.reg user.reg userdef.reg .update-timestamp \
    drive_c/windows/win.ini drive_c/windows/system.ini; do
    if [ -f "$NUVELTO_TEMPLATE/$f" ]; then
      cp --remove-destination "$NUVELTO_TEMPLATE/$f" "$dest/$f" || return 1
    fi
  done
  rm -f "$dest/wineserver" "$dest/.nuvelto-template"
}

# Turns a Linux path into the Z: path Wine gives it.
wine_path() {
  local p
  p=$(realpath -m "$1")
  printf 'Z:%s\n' "${p//\//\\}"
}
