#!/usr/bin/env bash
# Installs and builds what the browser build needs:
#   - Debian's emscripten, Chromium and Node.js (what is missing; sudo when we
#     are not root);
#   - SDL2, Bullet and SQLite from Debian's source packages at exactly the
#     versions of the installed -dev packages, and Recast/Detour from sid's
#     source package, each built for WebAssembly.
# Sources and built libraries stay in the web build folder (argument 1,
# default build-web): a second run finds them and returns at once.
# Debian's source lists are read through a private apt folder there, so the
# machine's own package lists stay as they are.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
web_build=$(realpath -m "${1:-$root/build-web}")
deps="$web_build/deps"
prefix="$deps/prefix"
jobs=${JOBS:-2}

# Pinned sources: package=version. The first three are the versions of the
# desktop build's -dev packages, so both builds run the same library code.
sources=(
  libsdl2=2.26.5+dfsg-1
  bullet=3.24+dfsg-2
  sqlite3=3.40.1-2+deb12u2
  recastnavigation=1.6.0+dfsg-3
)

install_packages() {
  local packages=(emscripten chromium dpkg-dev tcl build-essential cmake ninja-build)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Node.js may come from elsewhere than Debian; any node 18 or later with npm does.
  command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "deps-web: installing ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

apt_private=()
prepare_private_apt() {
  local dir="$deps/apt"
  apt_private=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache")
  # The downloads land in our own folder, which apt's sandbox user may not enter.
  [ "$(id -u)" -ne 0 ] || apt_private+=(-o APT::Sandbox::User=root)
  [ -f "$dir/lists.stamp" ] && return 0
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
  cat > "$dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
deb-src http://deb.debian.org/debian sid main
EOF
  echo "deps-web: reading Debian's source lists into $dir"
  apt-get "${apt_private[@]}" update -qq
  touch "$dir/lists.stamp"
}

# Unpacks package=version into $deps/src/<package>-<version>.
fetch_source() {
  local pin=$1 name=${1%%=*} version=${1#*=}
  local dest="$deps/src/$name-$version"
  [ -f "$dest/.unpacked" ] && return 0
  prepare_private_apt
  echo "deps-web: fetching $name $version"
  local work="$deps/src/.fetch-$name"
  rm -rf "$work" "$dest" && mkdir -p "$work"
  # sid serves some source tarballs without their .dsc: those are unpacked
  # and patched by hand, as dpkg-source would.
  (cd "$work" && apt-get "${apt_private[@]}" source -qq --download-only "$pin" >/dev/null 2>&1) || true
  if compgen -G "$work/*.dsc" >/dev/null; then
    (cd "$work" && dpkg-source --no-check -x ./*.dsc "$dest" >/dev/null)
  elif compgen -G "$work/*.orig.tar.*" >/dev/null && compgen -G "$work/*.debian.tar.*" >/dev/null; then
    mkdir -p "$dest"
    tar -xf "$work"/*.orig.tar.* -C "$dest" --strip-components=1
    tar -xf "$work"/*.debian.tar.* -C "$dest"
    if [ -f "$dest/debian/patches/series" ]; then
      local patch
      while read -r patch; do
        [ -n "$patch" ] && [ "${patch#\#}" = "$patch" ] && patch -d "$dest" -p1 -s < "$dest/debian/patches/$patch"
      done < "$dest/debian/patches/series"
    fi
  else
    echo "deps-web: Debian serves no source of $name $version (looked in $deps/apt/sources.list)" >&2
    exit 1
  fi
  rm -rf "$work"
  touch "$dest/.unpacked"
}

src_of() {
  local s
  for s in "${sources[@]}"; do
    if [ "${s%%=*}" = "$1" ]; then echo "$deps/src/$1-${s#*=}"; fi
  done
}
stamp_of() { echo "$prefix/.built-$1"; }

cmake_library() {
  local name=$1; shift
  local src; src=$(src_of "$name")
  [ -f "$(stamp_of "$name")" ] && return 0
  echo "deps-web: building $name for WebAssembly"
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$name.log" 2>&1 ||
    { tail -30 "$deps/build-$name.log"; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1 ||
    { tail -30 "$deps/build-$name.log"; exit 1; }
  touch "$(stamp_of "$name")"
}

build_sdl2() {
  cmake_library libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

build_bullet() {
  cmake_library bullet -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
}

build_recast() {
  cmake_library recastnavigation -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
}

# SQLite's source tree makes its one-file form (sqlite3.c) with a host
# compiler and tclsh; that file is then compiled for WebAssembly. The page
# saves after every frame that changed something, and each save copies the
# store's files to IndexedDB: the write-ahead log is folded back early and
# cut down, so it stays a few pages long.
build_sqlite() {
  local src; src=$(src_of sqlite3)
  [ -f "$(stamp_of sqlite3)" ] && return 0
  echo "deps-web: building sqlite3 for WebAssembly"
  local b="$deps/build/sqlite3"
  mkdir -p "$b" "$prefix/lib" "$prefix/include"
  (cd "$b" && [ -f sqlite3.c ] || { "$src/configure" >/dev/null && make sqlite3.c >/dev/null; }) ||
    { echo "deps-web: could not make sqlite3.c"; exit 1; }
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=16 -DSQLITE_DEFAULT_JOURNAL_SIZE_LIMIT=32768
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  touch "$(stamp_of sqlite3)"
}

# Puppeteer drives the headless Chromium of `make web-test`.
install_node_modules() {
  [ -d "$root/web/test/node_modules/puppeteer-core" ] && return 0
  echo "deps-web: installing the browser test's node modules"
  (cd "$root/web/test" && npm ci --no-audit --no-fund --loglevel=error)
}

install_packages
mkdir -p "$deps/src" "$prefix"
for s in "${sources[@]}"; do fetch_source "$s"; done
build_sdl2
build_bullet
build_recast
build_sqlite
install_node_modules
