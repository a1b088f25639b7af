# Run by `cmake --install`: the links of the package. All are relative, so that the tree works
# under any prefix. TARVOLEX_FONT: the host path of the disk's TrueType font (may be empty).
set(top "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

function(link target name)
  get_filename_component(dir "${top}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(REMOVE "${top}/${name}")
  file(CREATE_LINK "${target}" "${top}/${name}" SYMBOLIC)
  message(STATUS "Installing: ${top}/${name} -> ${target}")
endfunction()

link(../lib/tarvolex/tarvolex bin/tarvolex)
link(../lib/tarvolex/progman bin/w16-progman)
link(../lib/tarvolex/disk/brindle bin/brindle)

# The dictionary reads its data from its own folder; the data lives under share.
file(GLOB data RELATIVE "${top}/share/tarvolex" "${top}/share/tarvolex/*")
foreach(name IN LISTS data)
  link(../../share/tarvolex/${name} lib/tarvolex/${name})
endforeach()

if(TARVOLEX_FONT)
  file(RELATIVE_PATH font "${CMAKE_INSTALL_PREFIX}/lib/tarvolex/disk" "${TARVOLEX_FONT}")
  link(${font} lib/tarvolex/disk/hansh.ttf)
endif()
