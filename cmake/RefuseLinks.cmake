# orvo_refuse_links(<executable> TARGETS <target>... LIBRARIES <name>...)
#
# Keeps a program off libraries it must not link, twice over:
# - when the project is configured, its link graph is walked (every target it links, and
#   theirs, PRIVATE links of static libraries included); reaching one of TARGETS, or a file or
#   -l item naming one of LIBRARIES (libNAME.so, libNAME-2.0.so, -lNAME), stops the
#   configuration with the path that leads there;
# - after each link, ldd lists what the program loads, and a shared library named like one of
#   LIBRARIES fails the build.
# A LIBRARIES name matches the library of exactly that name: SDL2 is libSDL2-2.0.so.0, not
# libSDL2_ttf-2.0.so.0.
function(orvo_refuse_links program)
  cmake_parse_arguments(ARG "" "" "TARGETS;LIBRARIES" ${ARGN})
  set_target_properties(${program} PROPERTIES
    ORVO_REFUSED_TARGETS "${ARG_TARGETS}"
    ORVO_REFUSED_LIBRARIES "${ARG_LIBRARIES}")
  # The targets it may reach are not all defined yet where it is declared: walk at the end.
  # A deferred call reads its arguments when it runs, so the name is written into it now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _orvo_walk_refused_links [[${program}]])")

  list(JOIN ARG_LIBRARIES "," loaded)
  set_target_properties(${program} PROPERTIES ORVO_REFUSED_LOADED "${loaded}")
  add_custom_command(TARGET ${program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DREFUSED=${loaded}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLoadedLibraries.cmake
    COMMENT "Checking that ${program} loads none of: ${loaded}"
    VERBATIM)
endfunction()

# The regular expression for an item naming one of `names`, kept in `out`.
function(_orvo_library_pattern names out)
  list(JOIN names "|" alternatives)
  set(${out} "^(-l|lib)?(${alternatives})([-.].*)?$" PARENT_SCOPE)
endfunction()

function(_orvo_walk_refused_links program)
  # The same ldd check as a test too, so that a test run shows it; and the check itself
  # checked on the game, which loads FluidSynth: a check that lets everything through fails.
  if(CMAKE_TESTING_ENABLED)
    get_target_property(loaded ${program} ORVO_REFUSED_LOADED)
    add_test(NAME ${program}_loads_no_refused_library
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DREFUSED=${loaded}
              -P ${CMAKE_SOURCE_DIR}/cmake/CheckLoadedLibraries.cmake)
    if(TARGET OrvoNew AND NOT TEST link_check_sees_what_the_game_loads)
      add_test(NAME link_check_sees_what_the_game_loads
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:OrvoNew> -DREFUSED=fluidsynth
                -P ${CMAKE_SOURCE_DIR}/cmake/CheckLoadedLibraries.cmake)
      set_tests_properties(link_check_sees_what_the_game_loads PROPERTIES
        PASS_REGULAR_EXPRESSION "must not load these, and does:.*libfluidsynth\\.")
    endif()
  endif()

  get_target_property(refused ${program} ORVO_REFUSED_TARGETS)
  get_target_property(libraries ${program} ORVO_REFUSED_LIBRARIES)
  _orvo_library_pattern("${libraries}" pattern)
  foreach(name IN LISTS refused)
    if(NOT TARGET ${name})
      message(FATAL_ERROR "orvo_refuse_links(${program}): ${name} is no target; is the name right?")
    endif()
  endforeach()

  # Breadth first over the graph; each entry is a target with the path that reached it.
  set(queue "${program}")
  set(paths "${program}")
  set(seen "${program}")
  while(queue)
    list(POP_FRONT queue current)
    list(POP_FRONT paths path)
    set(links "")
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${current} LINK_LIBRARIES)
      if(own)
        list(APPEND links ${own})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(item IN LISTS links)
      # A static library's PRIVATE links come back as $<LINK_ONLY:...>; they are linked all
      # the same. Other generator expressions are conditions this walk does not judge.
      if(item MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
        set(item "${CMAKE_MATCH_1}")
      elseif(item MATCHES "\\$<")
        continue()
      endif()
      if(TARGET ${item})
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
          set(item ${aliased})
        endif()
        if(item IN_LIST refused)
          message(FATAL_ERROR "${program} must not link ${item}, and does: ${path} -> ${item}")
        endif()
        if(item IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${item})
        list(APPEND queue ${item})
        list(APPEND paths "${path} -> ${item}")
      else()
        get_filename_component(file "${item}" NAME)
        if(file MATCHES "${pattern}")
          message(FATAL_ERROR "${program} must not link ${item}, and does: ${path} -> ${item}")
        endif()
      endif()
    endforeach()
  endwhile()
endfunction()
