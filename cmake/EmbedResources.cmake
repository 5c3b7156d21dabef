# orvo_embed_resources(<target> OUTPUT <file.cpp> FILES <entry>... [DATA <entry>...] [DEPENDS <targets>...])
#
# Makes an object library whose code registers every file as a resource of the program. An
# entry is either a path or NAME=path. FILES are bitmap resources, named after the file
# without its extension, in upper case, unless named; they are stored the way the loader
# expects them: the file without its 14-byte file header, starting at the info header. DATA
# entries are RT_RCDATA resources holding the whole file, named after the file as it is
# unless named.
#
# Natively the bytes are taken in whole by the assembler (.incbin), so they sit in the
# executable's read-only image, whose pages FreeResource can give back. The browser's
# assembler has no .incbin: there each file becomes a generated array (cmake/EmbedAsArray.cmake),
# written at build time after the tools have made the file.
function(orvo_embed_resources target)
  cmake_parse_arguments(ARG "" "OUTPUT" "FILES;DATA;DEPENDS" ${ARGN})
  set(body "")
  set(table "")
  set(files "")
  set(index 0)
  set(entries "")
  set(arrays "")
  get_filename_component(out_dir "${ARG_OUTPUT}" DIRECTORY)
  foreach(entry IN LISTS ARG_FILES)
    list(APPEND entries "BITMAP|${entry}")
  endforeach()
  foreach(entry IN LISTS ARG_DATA)
    list(APPEND entries "RCDATA|${entry}")
  endforeach()
  foreach(kind_entry IN LISTS entries)
    string(REGEX MATCH "^([A-Z]+)\\|(.*)$" _ "${kind_entry}")
    set(kind "${CMAKE_MATCH_1}")
    set(entry "${CMAKE_MATCH_2}")
    if(entry MATCHES "^([^=]+)=(.+)$")
      set(name "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
    elseif(kind STREQUAL "BITMAP")
      set(path "${entry}")
      get_filename_component(name "${path}" NAME_WE)
      string(TOUPPER "${name}" name)
    else()
      set(path "${entry}")
      get_filename_component(name "${path}" NAME)
    endif()
    if(kind STREQUAL "BITMAP")
      set(skip ", 14")
    else()
      set(skip "")
    endif()
    list(APPEND files "${path}")
    set(sym "orvo_resource_${index}")
    if(EMSCRIPTEN)
      set(array "${out_dir}/${sym}.inc")
      if(kind STREQUAL "BITMAP")
        set(offset 14)
      else()
        set(offset 0)
      endif()
      add_custom_command(OUTPUT "${array}"
        COMMAND ${CMAKE_COMMAND} -DINPUT=${path} -DOUTPUT=${array} -DSYMBOL=${sym} -DOFFSET=${offset}
                -P ${CMAKE_SOURCE_DIR}/cmake/EmbedAsArray.cmake
        DEPENDS "${path}" ${CMAKE_SOURCE_DIR}/cmake/EmbedAsArray.cmake
        COMMENT "Embedding ${name} as an array"
        VERBATIM)
      list(APPEND arrays "${array}")
      string(APPEND body "#include \"${sym}.inc\"\n")
      string(APPEND table "    {\"${name}\", RT_${kind}, reinterpret_cast<const unsigned char*>(${sym}), sizeof(${sym}) - 1, nullptr},\n")
    else()
      string(APPEND body
        "asm(\".section .rodata\\n.balign 4\\n${sym}:\\n.incbin \\\"${path}\\\"${skip}\\n${sym}_end:\\n.previous\\n\");\n"
        "extern \"C\" const unsigned char ${sym}[];\nextern \"C\" const unsigned char ${sym}_end[];\n")
      string(APPEND table "    {\"${name}\", RT_${kind}, ${sym}, 0, &${sym}_end[0]},\n")
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(content "// Generated: the program's embedded resources.\n#include \"platform/win/resources.h\"\n\n${body}\nnamespace {\nconst platform::EmbeddedResource kResources[] = {\n${table}    {nullptr, nullptr, nullptr, 0, nullptr},\n};\nconst bool kRegistered = platform::RegisterEmbeddedResources(kResources);\n} // namespace\n")
  file(CONFIGURE OUTPUT "${ARG_OUTPUT}.in" CONTENT "${content}" @ONLY)
  file(COPY_FILE "${ARG_OUTPUT}.in" "${ARG_OUTPUT}" ONLY_IF_DIFFERENT)
  add_library(${target} OBJECT "${ARG_OUTPUT}" ${arrays})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  set_source_files_properties("${ARG_OUTPUT}" PROPERTIES OBJECT_DEPENDS "${files}")
  if(arrays)
    set_property(SOURCE "${ARG_OUTPUT}" APPEND PROPERTY OBJECT_DEPENDS ${arrays})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
endfunction()
