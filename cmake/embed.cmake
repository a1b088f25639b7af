# w16_embed(target file...): compiles each file's bytes into the target as
#   extern const unsigned char w16img_<stem>[]; extern const size_t w16img_<stem>_size;
# w16_embed_icons(target file...): the same for a program's icons, whose bytes also go to the
# executable's "w16icons" section in order, where Program Manager finds them (ExtractIcon) as
# Windows finds the icons in a program's resource table.
function(w16_embed_files target section)
  foreach(file ${ARGN})
    get_filename_component(stem ${file} NAME_WE)
    string(MAKE_C_IDENTIFIER ${stem} id)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embed_${id}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DID=${id} -DSECTION=${section}
              -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
      DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()

function(w16_embed target)
  w16_embed_files(${target} "" ${ARGN})
endfunction()

function(w16_embed_icons target)
  w16_embed_files(${target} w16icons ${ARGN})
endfunction()
