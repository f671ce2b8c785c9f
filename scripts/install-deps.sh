#!/usr/bin/env bash
# Installs, from Debian packages, whatever Korvane needs to build, test, benchmark and fuzz
# that this machine does not have yet. Idempotent: when everything is present it touches
# nothing and never runs apt-get update. Packages named as arguments are installed too
# (`make package` asks for its packaging tools this way).
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev
  libpng-dev zlib1g-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  clang libclang-rt-dev
  xvfb xauth
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
