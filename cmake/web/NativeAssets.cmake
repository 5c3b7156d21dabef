# The browser build's assets, made by the native build's tools: artgen, mapgen, chargen,
# tunegen and effectgen run on the build machine, never in the browser. ORVO_NATIVE_BUILD is
# a configured native build folder (./web.sh makes build/ first); each target here brings the
# native outputs up to date, so a changed tool redraws the page's assets too.
set(ORVO_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "A configured native build folder whose tools make the assets")
if(NOT EXISTS "${ORVO_NATIVE_BUILD}/CMakeCache.txt")
  message(FATAL_ERROR "No native build in '${ORVO_NATIVE_BUILD}': configure one first "
                      "(./web.sh does), or pass -DORVO_NATIVE_BUILD=<folder>")
endif()

set(_native "${ORVO_NATIVE_BUILD}")
set(_art "")
foreach(_name PAROLA1 PAROLA2 PAROLA3 PAROLA4 PAROLA5 PAROLA6 PAROLA7 PAROLA8 AUX1)
  list(APPEND _art "${_native}/assets/${_name}.BMP")
endforeach()
set(_ice_ball "${_native}/assets/ice_ball.bmp")
set(_tune "${_native}/Title.MID")
# What the game reads from its own folder.
set(_data "${_native}/Parola.HMp" "${_native}/Byul.Dat" "${_native}/Title.MID" "${_native}/ice_ball.bmp")

# One target builds every native asset; the tools' own targets keep their names there.
add_custom_target(native_assets
  COMMAND ${CMAKE_COMMAND} --build "${_native}" --target art_assets effect_assets tune_assets map_assets archive_assets
  BYPRODUCTS ${_art} ${_ice_ball} ${_data}
  COMMENT "Making the assets with the native build's tools"
  VERBATIM)
add_custom_target(art_assets DEPENDS native_assets)

set_property(GLOBAL PROPERTY ORVO_ART_FILES ${_art} "ice_ball.bmp=${_ice_ball}")
set_property(GLOBAL PROPERTY ORVO_ART_TARGETS native_assets)
set_property(GLOBAL PROPERTY ORVO_EMBEDDED_DATA "Title.MID=${_tune}")
set_property(GLOBAL PROPERTY ORVO_RUNTIME_ASSET_TARGETS native_assets)
set_property(GLOBAL PROPERTY ORVO_RUNTIME_DATA_FILES ${_data})
# The tests read the same files from the native build's folders.
set(ORVO_ASSET_SOURCE_DIR "${_native}" CACHE INTERNAL "")
unset(_native)
