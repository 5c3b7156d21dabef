# orvo_embed_resources(<target> OUTPUT <file.cpp> FILES <entry>... [DEPENDS <targets>...])
#
# Makes an object library whose code registers every file as a bitmap resource of the
# program. An entry is either a path (the resource is named after the file, without its
# extension, in upper case) or NAME=path. Bitmap resources are stored the way the loader
# expects them: the file without its 14-byte file header, starting at the info header.
function(orvo_embed_resources target)
  cmake_parse_arguments(ARG "" "OUTPUT" "FILES;DEPENDS" ${ARGN})
  set(body "")
  set(table "")
  set(files "")
  set(index 0)
  foreach(entry IN LISTS ARG_FILES)
    if(entry MATCHES "^([^=]+)=(.+)$")
      set(name "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
    else()
      set(path "${entry}")
      get_filename_component(name "${path}" NAME_WE)
      string(TOUPPER "${name}" name)
    endif()
    list(APPEND files "${path}")
    set(sym "orvo_resource_${index}")
    string(APPEND body
      "asm(\".section .rodata\\n.balign 4\\n${sym}:\\n.incbin \\\"${path}\\\", 14\\n${sym}_end:\\n.previous\\n\");\n"
      "extern \"C\" const unsigned char ${sym}[];\nextern \"C\" const unsigned char ${sym}_end[];\n")
    string(APPEND table "    {\"${name}\", RT_BITMAP, ${sym}, 0, &${sym}_end[0]},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(content "// Generated: the program's embedded bitmap resources.\n#include \"platform/win/resources.h\"\n\n${body}\nnamespace {\nconst platform::EmbeddedResource kResources[] = {\n${table}    {nullptr, nullptr, nullptr, 0, nullptr},\n};\nconst bool kRegistered = platform::RegisterEmbeddedResources(kResources);\n} // namespace\n")
  file(CONFIGURE OUTPUT "${ARG_OUTPUT}.in" CONTENT "${content}" @ONLY)
  file(COPY_FILE "${ARG_OUTPUT}.in" "${ARG_OUTPUT}" ONLY_IF_DIFFERENT)
  add_library(${target} OBJECT "${ARG_OUTPUT}")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  set_source_files_properties("${ARG_OUTPUT}" PROPERTIES OBJECT_DEPENDS "${files}")
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
endfunction()
