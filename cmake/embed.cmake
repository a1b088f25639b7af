# w16_embed(target file...): compiles each file's bytes into the target as
#   extern const unsigned char w16img_<stem>[]; extern const size_t w16img_<stem>_size;
function(w16_embed target)
  foreach(file ${ARGN})
    get_filename_component(stem ${file} NAME_WE)
    string(MAKE_C_IDENTIFIER ${stem} id)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embed_${id}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DID=${id} -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
      DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
