# The dictionary's sample data, packed at build time by tvl from the plain text files of
# dictionary/sample: general.txt becomes tarvolex.tvl, NAME.txt becomes NAME.tvl and index.txt
# is copied in Big5, all into outdir, before target is built.
function(tarvolex_sample_data target outdir)
  set(src ${CMAKE_SOURCE_DIR}/dictionary/sample)
  file(GLOB sample_files CONFIGURE_DEPENDS ${src}/*.txt)
  set(outputs)
  foreach(file ${sample_files})
    get_filename_component(name ${file} NAME_WE)
    string(TOLOWER ${name} name)
    if(name STREQUAL "index")
      list(APPEND outputs ${outdir}/index.txt)
    elseif(name STREQUAL "general")
      list(APPEND outputs ${outdir}/tarvolex.tvl)
    else()
      list(APPEND outputs ${outdir}/${name}.tvl)
    endif()
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND $<TARGET_FILE:tvl> pack-dir ${src} ${outdir}
    DEPENDS tvl ${sample_files}
    COMMENT "Packing the sample dictionary into ${outdir}"
    VERBATIM)
  add_custom_target(${target}_sample_data DEPENDS ${outputs})
  add_dependencies(${target} ${target}_sample_data)
endfunction()
