# The browser build's settings, included by the top CMakeLists.txt under emcmake: the
# libraries built from Debian's sources, WebAssembly's SIMD for the pixel loops, JavaScript
# exceptions, and what the program needs around it (orvo_web_program).
include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)

# Fixed for the page: no benchmarks, fuzzers or asset tools of its own (the native build
# runs those). The tests that draw are a build of their own (scripts/web/test-wasm.sh makes
# it in build-web-tests/): GoogleTest from Debian's source, the binaries run under node.
set(ORVO_BENCH OFF CACHE BOOL "" FORCE)
set(ORVO_FUZZ OFF CACHE BOOL "" FORCE)
option(ORVO_WEB_TESTS "Build the tests for wasm, to run under node, instead of the page" OFF)
set(ORVO_TESTS ${ORVO_WEB_TESTS} CACHE BOOL "" FORCE)
if(ORVO_WEB_TESTS)
  set(ORVO_APP OFF CACHE BOOL "" FORCE)
endif()

# The main loop: a step the browser calls each animation frame (the default), or the
# native loop kept whole through asyncify, which rewrites every function that may sleep.
option(ORVO_WEB_ASYNCIFY "Keep the native main loop, sleeping through emscripten's asyncify" OFF)

# WebAssembly's 128-bit SIMD carries SSE2 and SSSE3 whole (the AVX2 forms are left out), and
# the only exceptions the frozen system libraries hold are JavaScript's.
add_compile_options(-msimd128 -msse2 -mssse3 -fexceptions)
add_link_options(-fexceptions)
# A resource or type name below 64 K is an integer identifier, not text (MAKEINTRESOURCE), as
# no Windows or Linux process maps its first 64 K. WebAssembly's memory starts at address 0 and
# emscripten puts the program's constant data at 1024, so a name in quotes would read as a
# number there: the data starts above 64 K instead.
add_link_options(-sGLOBAL_BASE=65536)
if(ORVO_WEB_ASYNCIFY)
  add_compile_definitions(ORVO_WEB_ASYNCIFY)
endif()
# The tests run under node, where nothing else waits for the one thread: the loop runs whole
# and a sleep sleeps, as natively, so that a run in a test comes back with its end.
if(ORVO_WEB_TESTS)
  add_compile_definitions(ORVO_WEB_NODE)
endif()

# Where the page's file system holds the bundled font, and the font itself: the file
# fontconfig picks for the game's sans-serif natively (fonts-dejavu-core). The tests see the
# machine's own files under node, so there the font is where it lies.
set(ORVO_WEB_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
    "The TrueType font the page draws its text in")
if(NOT EXISTS "${ORVO_WEB_FONT_FILE}")
  message(FATAL_ERROR "${ORVO_WEB_FONT_FILE} is missing: the fonts-dejavu-core package installs it")
endif()
if(ORVO_WEB_TESTS)
  set(ORVO_WEB_FONT_PATH "${ORVO_WEB_FONT_FILE}")
else()
  set(ORVO_WEB_FONT_PATH /fonts/DejaVuSans.ttf)
endif()

# The page ships the font cut down to the characters its text can hold: the game's text is
# ANSI (Latin-1 here), and a few marks of punctuation beyond. Outlines, hinting and the kern
# table FreeType reads without HarfBuzz stay as they are, so each glyph draws as from the
# whole font, and the names keep the font's copyright and licence, which go with every copy
# (fonttools' pyftsubset; the install script brings it).
find_program(ORVO_PYFTSUBSET pyftsubset)
if(NOT ORVO_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset is missing: the fonttools package installs it")
endif()
set(ORVO_WEB_FONT_CHARACTERS "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212,U+FFFD"
    CACHE STRING "The characters the page's font keeps")
set(ORVO_WEB_PAGE_FONT ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf)
add_custom_command(OUTPUT ${ORVO_WEB_PAGE_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${ORVO_PYFTSUBSET} ${ORVO_WEB_FONT_FILE} --unicodes=${ORVO_WEB_FONT_CHARACTERS} --legacy-kern
          --notdef-outline --name-IDs=* --drop-tables+=FFTM --output-file=${ORVO_WEB_PAGE_FONT}
  DEPENDS ${ORVO_WEB_FONT_FILE}
  COMMENT "Cutting the page's font to the characters it draws"
  VERBATIM)
add_custom_target(web_page_font DEPENDS ${ORVO_WEB_PAGE_FONT})

# orvo_web_program(<target>): links <target> as <target>.js and .wasm, with the data files
# the game reads from its own folder and the bundled font in the page's file system, and
# writes the page (web/index.html) beside them.
function(orvo_web_program target)
  get_property(data_files GLOBAL PROPERTY ORVO_RUNTIME_DATA_FILES)
  set(preload "")
  foreach(file IN LISTS data_files)
    get_filename_component(name "${file}" NAME)
    list(APPEND preload "SHELL:--preload-file ${file}@/game/${name}")
  endforeach()
  list(APPEND preload "SHELL:--preload-file ${ORVO_WEB_PAGE_FONT}@${ORVO_WEB_FONT_PATH}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    ${preload}
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sTOTAL_STACK=1MB
    -sEXIT_RUNTIME=0
    -sENVIRONMENT=web,node
    # The page starts the program itself, with the arguments it chooses.
    -sINVOKE_RUN=0
    "SHELL:-sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS,allocateUTF8,setValue"
    "SHELL:-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
    -lidbfs.js)
  if(ORVO_WEB_ASYNCIFY)
    target_link_options(${target} PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536)
  else()
    # Only the frames from the entry down to the loop's wait are kept between two turns of
    # the loop (TApplication::Run): the frame itself runs as plain code.
    target_link_options(${target} PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=16384
      "SHELL:-sASYNCIFY_ONLY=['main','__main_argc_argv','__original_main','RunGame(TProgramOptions const&)','RunProgram()','TApplication::Run()']")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files} ${ORVO_WEB_PAGE_FONT})
  add_dependencies(${target} web_page_font)
  set(page "")
  foreach(file index.html page.js page.css)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file}
      DEPENDS ${CMAKE_SOURCE_DIR}/web/${file}
      VERBATIM)
    list(APPEND page ${CMAKE_BINARY_DIR}/${file})
  endforeach()
  add_custom_target(${target}_page DEPENDS ${page})
  add_dependencies(${target} ${target}_page)
endfunction()
