# The browser build (Emscripten): the libraries come from the web sysroot
# that scripts/web_deps.sh builds (TINTO_WEB_SYSROOT), under the target names
# the desktop build finds through pkg-config, so the folders' CMake files are
# the same for both builds.
set(TINTO_WEB_SYSROOT "${PROJECT_SOURCE_DIR}/build/web-deps/sysroot" CACHE PATH
    "The web libraries built by scripts/web_deps.sh")
if(NOT EXISTS "${TINTO_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${TINTO_WEB_SYSROOT}: run ./web.sh --build-only (it builds them)")
endif()

# Every object shares the page's memory with the worker threads.
add_compile_options(-pthread)
add_link_options(-pthread)
# The coroutines' symmetric transfer needs real tail calls in WebAssembly.
add_compile_options(-mtail-call)
# This compiler (clang 14) warns where the desktop's GCC does not: about the
# coroutine names the compat header maps, a destructor the game never calls
# through a base pointer, and constants only some builds use.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-delete-non-abstract-non-virtual-dtor
                    -Wno-unused-const-variable)
# The few standard headers this toolchain's library lacks or leaves empty.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/platform/web/compat")
include_directories(SYSTEM "${TINTO_WEB_SYSROOT}/include" "${TINTO_WEB_SYSROOT}/include/SDL2")

function(tinto_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${TINTO_WEB_SYSROOT}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
tinto_web_library(PkgConfig::SDL2 SDL2)
tinto_web_library(PkgConfig::SDL2_IMAGE SDL2_image)
tinto_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype z)
tinto_web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
tinto_web_library(PkgConfig::LIBJPEG jpeg)
tinto_web_library(PkgConfig::LIBPNG png16 z)
# giflib through CMake's own FindGIF, pointed at the sysroot.
set(GIF_LIBRARY "${TINTO_WEB_SYSROOT}/lib/libgif.a" CACHE FILEPATH "" FORCE)
set(GIF_INCLUDE_DIR "${TINTO_WEB_SYSROOT}/include" CACHE PATH "" FORCE)
# simdjson in its single-file form, compiled with the game.
add_library(tinto_simdjson STATIC "${TINTO_WEB_SYSROOT}/src/simdjson.cpp")
target_compile_options(tinto_simdjson PRIVATE -w)
target_include_directories(tinto_simdjson SYSTEM PUBLIC "${TINTO_WEB_SYSROOT}/include")
add_library(simdjson::simdjson ALIAS tinto_simdjson)
# One thread, the browser's: Threads::Threads is -pthread, given above.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
