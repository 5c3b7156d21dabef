# The browser build's SDL2, SDL2_ttf, freetype, zlib and libpng: the static wasm libraries that
# scripts/web/build-deps.sh builds from Debian's sources, as imported targets under the names
# the native build links (PkgConfig::SDL2, PkgConfig::SDL2_TTF from pkg-config, and
# Freetype::Freetype, ZLIB::ZLIB, PNG::PNG), so the platform layer and the files library link
# the same names in both builds.
#
# ORVO_WEB_PREFIX is where they were installed; ./web.sh passes it, and the environment's
# ORVO_WEB_PREFIX (set by scripts/web/env.sh) is the fallback.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "WebDependencies.cmake is for the browser build: configure with emcmake")
endif()

set(ORVO_WEB_PREFIX "$ENV{ORVO_WEB_PREFIX}" CACHE PATH "Prefix of the browser build's SDL2, SDL2_ttf and freetype")
if(NOT ORVO_WEB_PREFIX OR NOT EXISTS "${ORVO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser build of SDL2 in '${ORVO_WEB_PREFIX}': ./web.sh builds it "
                      "(scripts/web/build-deps.sh), and passes -DORVO_WEB_PREFIX=<its prefix>")
endif()

# A rebuild of the libraries under a new version shows in the stamp; a configure then sees it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORVO_WEB_PREFIX}/../stamp")

function(_orvo_web_library target file)
  if(TARGET ${target})
    return()
  endif()
  set(path "${ORVO_WEB_PREFIX}/lib/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: run scripts/web/build-deps.sh --force")
  endif()
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${path}")
  target_include_directories(${target} INTERFACE ${ARGN})
endfunction()

_orvo_web_library(ZLIB::ZLIB libz.a "${ORVO_WEB_PREFIX}/include")
# The pictures' library under the game and the tools.
_orvo_web_library(PNG::PNG libpng16.a "${ORVO_WEB_PREFIX}/include")
target_link_libraries(PNG::PNG INTERFACE ZLIB::ZLIB)
_orvo_web_library(Freetype::Freetype libfreetype.a "${ORVO_WEB_PREFIX}/include/freetype2")
target_link_libraries(Freetype::Freetype INTERFACE ZLIB::ZLIB)
# pkg-config's sdl2 gives the SDL2 folder itself, so the sources include <SDL.h>.
_orvo_web_library(PkgConfig::SDL2 libSDL2.a "${ORVO_WEB_PREFIX}/include/SDL2" "${ORVO_WEB_PREFIX}/include")
_orvo_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a "${ORVO_WEB_PREFIX}/include/SDL2")
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE PkgConfig::SDL2 Freetype::Freetype)