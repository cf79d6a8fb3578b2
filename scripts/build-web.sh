#!/usr/bin/env bash
# Builds the browser site (WebAssembly, WebGL 2) into build-web/site/ from
# Debian's own packages: Debian's emscripten, and SDL2, Bullet, SQLite and
# Dear ImGui built from Debian's source packages. The libraries built from
# source are kept in ${XDG_CACHE_HOME:-~/.cache}/harvestday-web/, keyed by
# their package versions, the compiler and the flags, and rebuilt when missing
# or stale. Usage: scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

jobs="${HARVEST_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/harvestday-web"
build="$root/build-web"
site="$build/site"

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# --- Debian packages -------------------------------------------------------
packages=(emscripten chromium tcl python3-fonttools dpkg-dev fonts-dejavu-core
          nlohmann-json3-dev libglm-dev libstb-dev cmake ninja-build pkg-config python3)
# Node as installed (its own npm), else Debian's.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "build-web: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q \
    --no-install-recommends "${missing[@]}"
fi

# The libraries come from Debian's source packages: add deb-src lines for the
# mirrors apt already uses, once.
source_packages=(libsdl2 bullet sqlite3 imgui zlib)
if ! apt-cache showsrc libsdl2 >/dev/null 2>&1 || [ -z "$(apt-cache showsrc libsdl2 2>/dev/null)" ]; then
  echo "build-web: adding deb-src lines for apt-get source"
  list=/etc/apt/sources.list.d/harvestday-deb-src.sources
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list" ] && sed -n '/^Types:.*\bdeb\b/,/^$/p' "$f" | sed 's/^Types:.*/Types: deb-src/' >> "$tmp" && echo >> "$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$tmp.list" || true
    [ -s "$tmp.list" ] && "${sudo_cmd[@]}" cp "$tmp.list" /etc/apt/sources.list.d/harvestday-deb-src.list
  fi
  [ -s "$tmp" ] && "${sudo_cmd[@]}" cp "$tmp" "$list"
  rm -f "$tmp" "$tmp.list"
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
fi

# emcc's own scripts find acorn and friends in Debian's node folder.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcc_version="$(emcc --version | head -1)"

# --- The dependencies, cached ------------------------------------------------
dep_flags="-O2 -fexceptions"
versions=""
for p in "${source_packages[@]}"; do
  v="$(apt-cache showsrc --only-source "$p" | sed -n 's/^Version: //p' | sort -V | tail -1)"
  [ -n "$v" ] || { echo "build-web: no source package $p (deb-src lines?)" >&2; exit 1; }
  versions+="$p=$v "
done
for p in nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core; do
  versions+="$p=$(dpkg-query -W -f='${Version}' "$p") "
done
# The key holds what the libraries are made of: the recipe below is part of it.
recipe_hash="$(sed -n '/^# --- The dependencies/,/^# --- The game/p' "$0" | sha256sum | cut -c1-12)"
key="$(printf '%s\n' "$emcc_version" "$versions" "$dep_flags" "$recipe_hash" | sha256sum | cut -c1-16)"
deps="$cache_root/deps-$key"
prefix="$deps/prefix"

# The newest source of a package that a mirror serves: a security update's
# source may be listed before its mirror has it.
fetch_source() {
  apt-get source --download-only -q "$1" >/dev/null 2>&1 && return 0
  local v
  for v in $(apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -Vr | uniq | tail -n +2); do
    apt-get source --download-only -q "$1=$v" >/dev/null 2>&1 && echo "build-web: $1 from its source $v" && return 0
  done
  echo "build-web: no mirror serves the source of $1" >&2
  return 1
}

build_deps() {
  local work="$deps.work"
  rm -rf "$work" && mkdir -p "$work/src" "$work/prefix"
  local wprefix="$work/prefix"
  (cd "$work/src" && for p in "${source_packages[@]}"; do fetch_source "$p"; done &&
     for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done)
  local src="$work/src"
  local cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=$dep_flags"
                      "-DCMAKE_CXX_FLAGS_RELEASE=$dep_flags" "-DCMAKE_INSTALL_PREFIX=$wprefix")

  echo "build-web: SDL2 from Debian's source"
  emcmake cmake -S "$(ls -d "$src"/libsdl2-*/)" -B "$work/b-sdl" "${cmake_common[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$work/b-sdl" -j "$jobs" >/dev/null && cmake --install "$work/b-sdl" >/dev/null

  echo "build-web: Bullet from Debian's source"
  emcmake cmake -S "$(ls -d "$src"/bullet-*/)" -B "$work/b-bullet" "${cmake_common[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON >/dev/null
  cmake --build "$work/b-bullet" -j "$jobs" >/dev/null && cmake --install "$work/b-bullet" >/dev/null

  echo "build-web: SQLite from Debian's source (the amalgamation)"
  local sq; sq="$(ls -d "$src"/sqlite3-*/)"
  (cd "$sq" && ./configure -q >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$wprefix/include" "$wprefix/lib"
  emcc $dep_flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$sq/sqlite3.c" -o "$work/sqlite3.o"
  emar rcs "$wprefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$sq/sqlite3.h" "$sq/sqlite3ext.h" "$wprefix/include/"

  echo "build-web: zlib from Debian's source (the progress file's checksum)"
  # Debian's source has no win32 folder, which zlib's CMake wants: its C files as they are.
  local zl; zl="$(ls -d "$src"/zlib-*/)"
  mkdir -p "$work/b-zlib"
  cp "$zl/zconf.h.in" "$wprefix/include/zconf.h" && cp "$zl/zlib.h" "$wprefix/include/"
  local zobjs=()
  for f in "$zl"/*.c; do
    local o="$work/b-zlib/$(basename "$f" .c).o"
    # DYNAMIC_CRC_TABLE: the CRC tables are made at the first use, not carried in the download.
    emcc $dep_flags -DHAVE_UNISTD_H -DDYNAMIC_CRC_TABLE -I"$wprefix/include" -c "$f" -o "$o" &
    zobjs+=("$o")
  done
  wait
  emar rcs "$wprefix/lib/libz.a" "${zobjs[@]}"

  echo "build-web: Dear ImGui from Debian's source"
  local im; im="$(ls -d "$src"/imgui-*/)"
  mkdir -p "$work/b-imgui" "$wprefix/include/imgui/backends"
  local objs=()
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
    local o="$work/b-imgui/$(basename "$f").o"
    em++ $dep_flags -DIMGUI_IMPL_OPENGL_ES3 -I"$im" -I"$wprefix/include/SDL2" -c "$im/$f.cpp" -o "$o" &
    objs+=("$o")
  done
  wait
  emar rcs "$wprefix/lib/libimgui.a" "${objs[@]}"
  cp "$im"/*.h "$wprefix/include/imgui/"
  cp "$im"/backends/imgui_impl_sdl.h "$im"/backends/imgui_impl_opengl3*.h "$wprefix/include/imgui/backends/"

  echo "build-web: header libraries and stb"
  cp -r /usr/include/nlohmann /usr/include/glm "$wprefix/include/"
  cp -r /usr/include/stb "$wprefix/include/"
  mkdir -p "$wprefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/glm "$wprefix/share/cmake/"
  printf '#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' > "$work/stb.c"
  emcc $dep_flags -I"$wprefix/include/stb" -c "$work/stb.c" -o "$work/stb.o"
  emar rcs "$wprefix/lib/libstb.a" "$work/stb.o"

  mkdir -p "$wprefix/lib/pkgconfig"
  cat > "$wprefix/lib/pkgconfig/stb.pc" <<EOF
Name: stb
Description: stb built for the browser
Version: 0.0
Libs: -L$prefix/lib -lstb
Cflags: -I$prefix/include/stb
EOF
  cat > "$wprefix/lib/pkgconfig/imgui.pc" <<EOF
Name: imgui
Description: Dear ImGui built for the browser (SDL and OpenGL ES 3 back ends)
Version: 1
Requires: stb
Libs: -L$prefix/lib -limgui
Cflags: -I$prefix/include/imgui
EOF
  # The pkg-config files name the final folder; move the finished build there.
  rm -rf "$deps" && mkdir -p "$deps" && mv "$wprefix" "$prefix"
  printf '%s\n' "$emcc_version" "$versions" "$dep_flags" > "$deps/key.txt"
  rm -rf "$work"
}

if [ ! -f "$deps/key.txt" ]; then
  start=$SECONDS
  build_deps
  echo "build-web: dependencies built in $((SECONDS - start)) s into $deps"
else
  echo "build-web: dependencies from the cache ($deps)"
fi

# --- The game -----------------------------------------------------------------
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/share/emscripten/cache/sysroot/lib/pkgconfig"
# The game's own code is optimised for size (the download a phone waits for);
# the libraries keep -O2.
emcmake cmake -S "$root" -B "$build/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-Os -DNDEBUG -fexceptions" -DHARVEST_GLES=ON -DBUILD_TESTING=OFF -DHARVEST_BENCHMARKS=OFF \
  "-DCMAKE_FIND_ROOT_PATH=$prefix" "-DCMAKE_PREFIX_PATH=$prefix" "-DHARVEST_WEB_FONTS=$build/fonts" >/dev/null

# Only the glyphs the game writes: the fonts are most of the download.
mkdir -p "$build/fonts"
for f in DejaVuSans DejaVuSans-Bold; do
  out="$build/fonts/$f.ttf"
  if [ ! -f "$out" ] || [ "$out" -ot "$0" ]; then
    /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/dejavu/$f.ttf" --output-file="$out" \
      --unicodes='U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+2190-21FF,U+2212,U+2260-2265,U+25A0-25FF,U+2600-26FF,U+2713-2718' \
      --layout-features='kern,liga' --no-hinting
  fi
done

cmake --build "$build/game" -j "$jobs" --target harvestday

mkdir -p "$site"
cp "$build/game/frontends/harvestday.js" "$build/game/frontends/harvestday.wasm" \
   "$build/game/frontends/harvestday.data" "$site/"
cp "$root"/frontends/web/index.html "$root"/frontends/web/harvestday-web.js "$site/"
python3 "$root/frontends/web/make_site.py" "$site"
echo "build-web: site in $site ($(du -sh "$site" | cut -f1))"
