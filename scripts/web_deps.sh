#!/usr/bin/env bash
# Installs what the browser build needs and builds the web libraries.
#
# The compiler is Debian's emscripten package. Its ports cache is frozen, so
# SDL2 and the other libraries the game links are built here from Debian's
# own source packages (apt-get source, with deb-src entries for the suites
# this machine already uses) into a web sysroot under build/web-deps/. A
# library already built is not built again; deleting build/web-deps starts
# over. Only what the game uses is built: SDL2's video, events and audio;
# SDL2_image's built-in PNG and JPEG readers; SDL2_ttf with FreeType;
# SDL2_mixer with no decoders (the game plays synthesized sound); giflib;
# simdjson's single-file form; and libpng (with zlib) and libjpeg-turbo, which
# the game's image codec reads image headers and scaled JPEGs with.
#
# Sourced by web.sh and test.sh: tinto_web_install_tools installs the Debian
# packages (emscripten, chromium, dpkg-dev), tinto_web_build_deps builds the
# sysroot and prints nothing when it is complete, and
# tinto_web_install_node_modules installs the browser driver from npm
# (playwright-core, which drives the Debian Chromium and downloads no browser).

TINTO_WEB_PACKAGES=(emscripten chromium dpkg-dev xz-utils nodejs npm)
# The game runs its slow work (photo conversion, the timelapse GIF) on threads,
# which in a browser are web workers sharing the memory: every object linked
# into the page is compiled for shared memory.
TINTO_WEB_CFLAGS="-pthread"
# Bumped when the way the libraries are built changes, so a cached sysroot
# built the old way is built again.
TINTO_WEB_DEPS_RECIPE=3
# Source package, the upstream version we build, the folder it unpacks to.
TINTO_WEB_SOURCES=(
  "zlib 1.2.13"
  "libsdl2 2.26.5"
  "libsdl2-image 2.6.3"
  "freetype 2.12.1"
  "libsdl2-ttf 2.20.1"
  "libsdl2-mixer 2.6.2"
  "giflib 5.2.1"
  "simdjson 3.0.1"
  "libpng1.6 1.6.39"
  "libjpeg-turbo 2.1.5"
)

tinto_web_sudo() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    sudo "$@"
  else
    echo "tinto: needs root for: $*" >&2
    return 1
  fi
}

tinto_web_install_tools() {
  local missing=() pkg
  for pkg in "${TINTO_WEB_PACKAGES[@]}"; do
    # Node and npm may come from elsewhere than Debian; a working one will do.
    if [ "$pkg" = nodejs ] && command -v node >/dev/null 2>&1; then continue; fi
    if [ "$pkg" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "tinto: installing missing packages: ${missing[*]}"
  tinto_web_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  tinto_web_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# deb-src entries for the suites the machine's own deb entries name, so the
# sources match the binary packages of the same release.
tinto_web_enable_sources() {
  local list=/etc/apt/sources.list.d/tinto-web-src.sources
  [ -f "$list" ] && return 0
  local source=""
  for candidate in /etc/apt/sources.list.d/debian.sources; do
    [ -f "$candidate" ] && source=$candidate
  done
  local text
  if [ -n "$source" ]; then
    text=$(sed -e 's/^Types:.*/Types: deb-src/' "$source")
  elif [ -f /etc/apt/sources.list ]; then
    text=$(grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /')
    list=/etc/apt/sources.list.d/tinto-web-src.list
  else
    echo "tinto: no apt sources found to add deb-src entries for" >&2
    return 1
  fi
  echo "tinto: adding deb-src entries ($list)"
  printf '%s\n' "$text" | tinto_web_sudo tee "$list" >/dev/null
  tinto_web_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# Unpacks one source package into $src/NAME (once).
tinto_web_fetch() {
  local name=$1 version=$2 src=$3
  [ -d "$src/$name" ] && return 0
  local work="$src/.fetch-$name"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source --download-only -qq "$name" >/dev/null 2>&1) || {
    echo "tinto: apt-get source $name failed" >&2
    return 1
  }
  local dsc
  dsc=$(ls "$work"/*.dsc | head -n 1)
  case "$(basename "$dsc")" in
    *"_$version"*) ;;
    *) echo "tinto: $name: expected upstream $version, got $(basename "$dsc")" >&2; return 1 ;;
  esac
  (cd "$work" && dpkg-source --no-check -x "$(basename "$dsc")" tree >/dev/null)
  mv "$work/tree" "$src/$name"
  rm -rf "$work"
}

tinto_web_cmake() {
  local source=$1 build=$2
  shift 2
  emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$TINTO_WEB_SYSROOT" -DCMAKE_PREFIX_PATH="$TINTO_WEB_SYSROOT" \
    -DCMAKE_FIND_ROOT_PATH="$TINTO_WEB_SYSROOT" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$TINTO_WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$TINTO_WEB_CFLAGS" "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" --parallel "$TINTO_WEB_JOBS" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 || {
      echo "tinto: building $(basename "$source") failed; see $build.log" >&2
      tail -n 30 "$build.log" >&2
      return 1
    }
}

tinto_web_build_one() {
  local name=$1 src=$2 out=$3
  local tree="$src/$name" build="$out/$name"
  rm -rf "$build"
  case "$name" in
    libsdl2)
      tinto_web_cmake "$tree" "$build" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_PTHREADS=ON -DSDL_THREADS=ON ;;
    freetype)
      # With the zlib built above: its own copy would clash with it.
      tinto_web_cmake "$tree" "$build" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$TINTO_WEB_SYSROOT/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$TINTO_WEB_SYSROOT/include" -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    libsdl2-image)
      tinto_web_cmake "$tree" "$build" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
        -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
        -DSDL2IMAGE_XV=OFF ;;
    libsdl2-ttf)
      tinto_web_cmake "$tree" "$build" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF ;;
    libsdl2-mixer)
      tinto_web_cmake "$tree" "$build" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON ;;
    giflib)
      # giflib has a plain Makefile; the library is its six C files.
      mkdir -p "$build" "$TINTO_WEB_SYSROOT/lib" "$TINTO_WEB_SYSROOT/include"
      local file objects=()
      for file in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        [ -f "$tree/$file.c" ] || continue
        emcc -O2 $TINTO_WEB_CFLAGS -c "$tree/$file.c" -o "$build/$file.o" || return 1
        objects+=("$build/$file.o")
      done
      rm -f "$TINTO_WEB_SYSROOT/lib/libgif.a"
      emar rcs "$TINTO_WEB_SYSROOT/lib/libgif.a" "${objects[@]}" &&
        cp "$tree/gif_lib.h" "$TINTO_WEB_SYSROOT/include/" ;;
    zlib)
      # zlib's C files but its gz* file API, which libpng does not use (zlib's
      # CMake file wants Windows files that Debian's source leaves out).
      mkdir -p "$build" "$TINTO_WEB_SYSROOT/lib" "$TINTO_WEB_SYSROOT/include"
      local zfile zobjects=()
      for zfile in adler32 compress crc32 deflate infback inffast \
                   inflate inftrees trees uncompr zutil; do
        emcc -O2 $TINTO_WEB_CFLAGS -c "$tree/$zfile.c" -o "$build/$zfile.o" || return 1
        zobjects+=("$build/$zfile.o")
      done
      rm -f "$TINTO_WEB_SYSROOT/lib/libz.a"
      emar rcs "$TINTO_WEB_SYSROOT/lib/libz.a" "${zobjects[@]}" &&
        cp "$tree/zlib.h" "$tree/zconf.h" "$TINTO_WEB_SYSROOT/include/" ;;
    libpng1.6)
      tinto_web_cmake "$tree" "$build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_LIBRARY="$TINTO_WEB_SYSROOT/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$TINTO_WEB_SYSROOT/include" ;;
    libjpeg-turbo)
      # Its type-size probe misreads this compiler; WebAssembly's sizes are known.
      tinto_web_cmake "$tree" "$build" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
        -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 \
        -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 ;;
    simdjson)
      # The single-file form: one header and one source, compiled with the game.
      mkdir -p "$TINTO_WEB_SYSROOT/include" "$TINTO_WEB_SYSROOT/src"
      cp "$tree/singleheader/simdjson.h" "$TINTO_WEB_SYSROOT/include/" &&
        cp "$tree/singleheader/simdjson.cpp" "$TINTO_WEB_SYSROOT/src/" ;;
  esac
}

tinto_web_build_deps() {
  # Debian's emscripten runs its JavaScript tools with the system's Node and
  # the parser Debian packages for it.
  export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
  local root=${TINTO_WEB_DEPS_DIR:-$PWD/build/web-deps}
  export TINTO_WEB_SYSROOT="$root/sysroot"
  TINTO_WEB_JOBS=${TINTO_WEB_JOBS:-$(nproc)}
  local src="$root/src" out="$root/build" entry name version
  local todo=()
  for entry in "${TINTO_WEB_SOURCES[@]}"; do
    read -r name version <<<"$entry"
    [ -f "$root/done-$name-$version-r$TINTO_WEB_DEPS_RECIPE" ] || todo+=("$entry")
  done
  [ ${#todo[@]} -eq 0 ] && return 0
  tinto_web_enable_sources
  mkdir -p "$src" "$out" "$TINTO_WEB_SYSROOT"
  for entry in "${todo[@]}"; do
    read -r name version <<<"$entry"
    echo "tinto: building $name $version for the browser"
    tinto_web_fetch "$name" "$version" "$src" || return 1
    tinto_web_build_one "$name" "$src" "$out" || return 1
    touch "$root/done-$name-$version-r$TINTO_WEB_DEPS_RECIPE"
  done
}

tinto_web_install_node_modules() {
  local dir=$PWD/tests/web
  [ -d "$dir/node_modules/playwright-core" ] && return 0
  echo "tinto: installing the browser driver (npm, playwright-core)"
  (cd "$dir" && npm ci --no-audit --no-fund --silent) || {
    echo "tinto: npm ci in tests/web failed" >&2
    return 1
  }
}

# Builds the game for the browser and puts the site together in
# build/web-site; prints that folder. Build output goes to stderr.
tinto_web_build_site() {
  local build=$PWD/build/web site=$PWD/build/web-site
  # Debian's emscripten runs its JavaScript tools with the system's Node and
  # the parser Debian packages for it.
  export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
  export TINTO_WEB_SYSROOT="${TINTO_WEB_DEPS_DIR:-$PWD/build/web-deps}/sysroot"
  if [ ! -f "$build/build.ninja" ]; then
    emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTINTO_WEB_SYSROOT="$TINTO_WEB_SYSROOT" >&2 || return 1
  fi
  cmake --build "$build" --target tinto --parallel "${TINTO_WEB_JOBS:-$(nproc)}" >&2 || return 1
  rm -rf "$site.new" && mkdir -p "$site.new"
  cp "$build"/app/tinto.js "$build"/app/tinto.wasm "$build"/app/tinto.worker.js "$build"/app/tinto.data \
    platform/web/site/index.html platform/web/site/tinto_page.js "$site.new/" &&
    cp app/desktop/icons/hicolor/256x256/apps/io.github.tinto.Tinto.png "$site.new/icon.png" || return 1
  rm -rf "$site" && mv "$site.new" "$site"
  echo "$site"
}
