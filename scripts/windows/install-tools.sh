#!/usr/bin/env bash
# The cross tools for the Windows build, from Debian: the mingw-w64 compiler with posix
# threads (std::thread needs them), the tools that make import libraries, zlib for libpng,
# Wine to run the tests and NSIS for the installer. Debian's source archive is enabled in a
# sources file of its own, so the machine's own list is never edited, and only when a source
# package is asked for: `install-tools.sh --sources` does that too.
set -euo pipefail
cd "$(dirname "$0")/../.."

tools=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 nsis dpkg-dev ninja-build)
bash scripts/install-deps.sh "${tools[@]}"

[[ "${1:-}" == "--sources" ]] || exit 0

list=/etc/apt/sources.list.d/korvane-debian-sources.sources
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
if [[ ! -f "$list" ]]; then
  # The same suites as the machine's binary packages, so the sources match what is installed.
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "install-tools: enabling Debian's source archive in $list" >&2
  "${sudo[@]}" tee "$list" >/dev/null <<LIST
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
  "${sudo[@]}" apt-get update -qq
fi
