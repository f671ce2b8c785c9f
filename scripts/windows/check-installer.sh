#!/usr/bin/env bash
# Checks the Windows installer the way a user meets it, in a Wine prefix of its own that is made
# afresh: a silent install, korvane-cli from a new console (through the PATH the installer
# set), the launcher started from its Start-menu entry, then the uninstaller; afterwards no
# file of the prefix and no registry entry may differ from before the install, except what
# Windows itself changes (temporary files, the shell's caches).
#
#   check-installer.sh Korvane-<version>-setup.exe WORK_FOLDER
set -euo pipefail
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mkdir -p "$2" && cd "$2" && pwd)
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
rm -rf "$WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

# What the prefix holds, and its registry, leaving out what changes by itself.
snapshot() {
  (cd "$WINEPREFIX" && find drive_c -path 'drive_c/users/*/Temp' -prune -o -path 'drive_c/windows/temp' -prune \
    -o -path 'drive_c/users/*/AppData/Local/Microsoft' -prune -o -print | sort) >"$work/$1.files"
  "$wine" regedit /E "Z:${work//\//\\}\\$1.reg" >/dev/null 2>&1
  "$wineserver" -w
  # Keep only key names and values that mention Korvane, in a plain encoding, and the PATH.
  iconv -f UTF-16LE -t UTF-8 "$work/$1.reg" 2>/dev/null | tr -d '\r' | grep -i korvane | sort >"$work/$1.keys" || true
  "$wine" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v Path 2>/dev/null \
    | tr -d '\r' | grep -i path >>"$work/$1.keys"
}

snapshot before
echo "install: $(basename "$setup") /S"
"$wine" "$setup" /S
"$wineserver" -w
installed="$WINEPREFIX/drive_c/Program Files/Korvane"
for file in korvane.exe korvane-cli.exe Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
  "Uninstall Korvane.exe"; do
  [[ -f "$installed/$file" ]] || { echo "FAIL: $file was not installed" >&2; exit 1; }
done
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Korvane"
[[ -f "$menu/Korvane.lnk" ]] || { echo "FAIL: no Start-menu entry for all users" >&2; exit 1; }
snapshot installed
grep -q -i 'Korvane.Unit' "$work/installed.keys" || { echo "FAIL: no Open with entry for .flc" >&2; exit 1; }
grep -q -i 'Program Files.Korvane' <(grep -i path "$work/installed.keys") ||
  { echo "FAIL: the PATH does not name the Korvane folder" >&2; exit 1; }
echo "ok: programs under Program Files, Start-menu entry in $(basename "$(dirname "$menu")")/Korvane"

# A new console reads the PATH from the registry, as one opened after the install would.
version=$(cd "$work" && "$wine" cmd /c korvane-cli --version 2>&1 | tr -d '\r')
[[ "$version" == korvane-cli* ]] || { echo "FAIL: korvane-cli from a new console said: $version" >&2; exit 1; }
echo "ok: from a new console, korvane-cli --version says: $version"

# The launcher from its Start-menu entry: started through the shell, it must still be running
# a few seconds later (a missing DLL or plugin ends it at once). It needs a display: run this
# under xvfb-run.
# Wine's processes show their Windows path in the list of Linux processes.
"$wine" start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Korvane\\Korvane.lnk"
sleep 5
if pgrep -f 'Program Files.Korvane.korvane\.exe' >/dev/null; then
  echo "ok: the Start-menu entry started korvane.exe, which is running"
else
  echo "FAIL: korvane.exe is not running after its Start-menu entry was opened" >&2
  "$wineserver" -k; exit 1
fi
"$wineserver" -k || true
"$wineserver" -w || true

echo "uninstall: Uninstall Korvane.exe /S"
"$wine" "$installed/Uninstall Korvane.exe" /S "_?=C:\\Program Files\\Korvane"
"$wineserver" -w
# With _?= the uninstaller runs in place, so it cannot delete itself; Windows does that for the
# copy it normally runs from a temporary folder.
rm -f "$installed/Uninstall Korvane.exe"
rmdir "$installed" 2>/dev/null || true
snapshot after
if ! diff "$work/before.files" "$work/after.files" >"$work/files.diff" ||
   ! diff "$work/before.keys" "$work/after.keys" >"$work/keys.diff"; then
  echo "FAIL: the uninstaller left something behind:" >&2
  cat "$work/files.diff" "$work/keys.diff" >&2
  exit 1
fi
echo "ok: after uninstalling, the prefix's files and its Korvane and PATH registry entries are as before"
