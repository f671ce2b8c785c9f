#!/usr/bin/env bash
# Builds, for 64-bit Windows, the libraries Korvane needs that Debian does not ship for mingw:
# libpng and Qt 6 from Debian's source packages (the versions of the installed -dev packages,
# so Qt's host tools match), GoogleTest from Debian's googletest sources, and the header-only
# CLI11 copied from Debian's package. Everything goes under the build folder given as the
# first argument; each library is built once (a stamp file marks it done), so running this
# again costs nothing. JOBS caps the parallel jobs of the Qt build.
#
#   build-libraries.sh BUILD_FOLDER [qt]    (without "qt", Qt is left out: the command line
#                                            and the core need none)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
want_qt=${2:-}
jobs=${JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
sources=$build/sources
deps=$build/deps
qt=$build/qt
mkdir -p "$sources" "$deps"

bash "$root/scripts/windows/install-tools.sh" --sources

# A Debian source package unpacked under sources/, in the version of the binary package
# `binary` that is installed (or, when the archive no longer has that one, the newest it has).
unpacked() {
  local package=$1 binary=$2 installed versions dir
  installed=$(dpkg-query -W -f='${Version}' "$binary")
  dir=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$package-*" -print -quit)
  if [[ -n "$dir" && -f "$dir/.unpacked" ]]; then echo "$dir"; return; fi
  versions=$(apt-cache showsrc "$package" | awk '/^Version:/ {print $2}' | sort -rVu)
  for version in "$installed" $versions; do
    if (cd "$sources" && apt-get source -qq --download-only "$package=$version" >&2); then
      local dsc
      dsc=$(ls "$sources/${package}_${version#*:}.dsc")
      rm -rf "$sources/$package-src"
      (cd "$sources" && dpkg-source -q -x "$dsc" "$package-src" >&2)
      touch "$sources/$package-src/.unpacked"
      echo "$sources/$package-src"
      return
    fi
  done
  echo "build-libraries: no source package of $package can be fetched" >&2
  exit 1
}

cross_cmake=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$deps" -DKORVANE_WINDOWS_PREFIXES="$deps")

if [[ ! -f "$deps/.libpng" ]]; then
  src=$(unpacked libpng1.6 libpng-dev)
  echo "build-libraries: libpng from $src" >&2
  rm -rf "$build/libpng-build"
  cmake -S "$src" -B "$build/libpng-build" "${cross_cmake[@]}" -DPNG_SHARED=ON -DPNG_STATIC=OFF \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON >"$build/libpng.log" 2>&1
  cmake --build "$build/libpng-build" -j "$jobs" >>"$build/libpng.log" 2>&1
  cmake --install "$build/libpng-build" >>"$build/libpng.log" 2>&1
  touch "$deps/.libpng"
fi

if [[ ! -f "$deps/.googletest" ]]; then
  echo "build-libraries: GoogleTest from /usr/src/googletest" >&2
  rm -rf "$build/googletest-build"
  cmake -S /usr/src/googletest -B "$build/googletest-build" "${cross_cmake[@]}" \
    -Dgtest_disable_pthreads=OFF >"$build/googletest.log" 2>&1
  cmake --build "$build/googletest-build" -j "$jobs" >>"$build/googletest.log" 2>&1
  cmake --install "$build/googletest-build" >>"$build/googletest.log" 2>&1
  touch "$deps/.googletest"
fi

if [[ ! -f "$deps/.cli11" ]]; then
  # Header-only: the headers of Debian's libcli11-dev and a target that names them. Linux's own
  # include folder must never reach the cross compiler, so Debian's config file is not used.
  rm -rf "$deps/include/CLI" && mkdir -p "$deps/include" "$deps/lib/cmake/CLI11"
  cp -R /usr/include/CLI "$deps/include/"
  cat >"$deps/lib/cmake/CLI11/CLI11Config.cmake" <<'CONFIG'
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
CONFIG
  touch "$deps/.cli11"
fi

[[ "$want_qt" == "qt" ]] || exit 0

if [[ ! -f "$qt/.built" ]]; then
  src=$(unpacked qt6-base qt6-base-dev)
  host_cmake=$(dirname "$(dpkg -L qt6-base-dev | grep '/cmake/Qt6/Qt6Config.cmake$' | head -1)")/..
  mapfile -t options < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$root/scripts/windows/qt-configure.txt")
  log=$build/qt.log
  echo "build-libraries: Qt from $src (log: $log; about 20 minutes on three cores)" >&2
  rm -rf "$build/qt-build" && mkdir -p "$build/qt-build"
  # shellcheck disable=SC2086
  (cd "$build/qt-build" && "$src/configure" -prefix "$qt" ${options[*]} -- \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKORVANE_WINDOWS_PREFIXES="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$(cd "$host_cmake" && pwd)") >"$log" 2>&1 \
    || { tail -30 "$log" >&2; exit 1; }
  cmake --build "$build/qt-build" --parallel "$jobs" >>"$log" 2>&1 || { tail -30 "$log" >&2; exit 1; }
  cmake --install "$build/qt-build" >>"$log" 2>&1 || { tail -30 "$log" >&2; exit 1; }
  touch "$qt/.built"
fi
