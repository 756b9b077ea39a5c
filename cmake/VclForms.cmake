# Embeds form definitions (.dfm) and binary resources into a target at build
# time: a generated source registers each one with the layer at start-up.
#   vcl_embed(target FORMS Unit1.dfm RESOURCES MAINICON res/MAINICON.ico)
# Forms are found by the class in their first line (object Form1: TForm1),
# resources by the given name. Paths are relative to the current source dir.
set(_VCL_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VclEmbed.cmake CACHE INTERNAL "")

function(vcl_embed target)
  cmake_parse_arguments(arg "" "" "FORMS;RESOURCES" ${ARGN})
  set(entries "")
  set(depends "")
  foreach(form IN LISTS arg_FORMS)
    get_filename_component(path ${form} ABSOLUTE)
    get_filename_component(name ${form} NAME)
    list(APPEND entries "form|${name}|${path}")
    list(APPEND depends ${path})
  endforeach()
  set(resources ${arg_RESOURCES})
  list(LENGTH resources count)
  while(count GREATER 1)
    list(POP_FRONT resources name file)
    get_filename_component(path ${file} ABSOLUTE)
    list(APPEND entries "resource|${name}|${path}")
    list(APPEND depends ${path})
    list(LENGTH resources count)
  endwhile()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  string(REPLACE ";" "^" encoded "${entries}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DENTRIES=${encoded}" -P ${_VCL_EMBED_SCRIPT}
    DEPENDS ${depends} ${_VCL_EMBED_SCRIPT}
    COMMENT "Embedding forms and resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
