# The installation disk: build/disk/, a folder from which brindle installs the real tarvolex.
#
#   brindle                  the installer as built (the platform names it BRINDLE.EXE)
#   setup.ini                the install script
#   tarvolex.ex_, *.tv_      the dictionary and its data files (the default dictionary's:
#                            cmake/default_data.cmake), compressed by the lzhuf tool
#   index.txt, *.wri, korimo4.hlp, hanshell.exe, hansh.ttf    plain copies
#
# Included from installer/CMakeLists.txt, it defines the target `disk` (part of ALL). The same
# file, run as a script by that target, builds the folder; a compressed file is made again
# only when its original is newer.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  # ---- the target ----------------------------------------------------------------------------
  # The shell's TrueType font: Debian's AR PL Mingti2L Big5 (fonts-arphic-bsmi00lp).
  set(BRINDLE_FONT "")
  execute_process(COMMAND dpkg -L fonts-arphic-bsmi00lp OUTPUT_VARIABLE _files ERROR_QUIET
                  RESULT_VARIABLE _status)
  if(_status EQUAL 0)
    string(REGEX MATCH "[^\n]*/bsmi00lp\\.ttf" BRINDLE_FONT "${_files}")
  endif()
  if(NOT BRINDLE_FONT OR NOT EXISTS "${BRINDLE_FONT}")
    message(WARNING "disk: bsmi00lp.ttf not found (scripts/setup.sh installs fonts-arphic-bsmi00lp); "
                    "the disk goes without hansh.ttf")
    set(BRINDLE_FONT "")
  endif()
  set(BRINDLE_FONT "${BRINDLE_FONT}" CACHE INTERNAL "the host path of the disk's TrueType font")

  set(_disk_dir ${CMAKE_BINARY_DIR}/disk)
  set(_disk_texts ${CMAKE_SOURCE_DIR}/installer/disk)
  add_custom_target(disk ALL
    COMMAND ${CMAKE_COMMAND}
            -DDISK=${_disk_dir}
            -DDATA=${TARVOLEX_DATA_DIR}
            -DTEXTS=${_disk_texts}
            -DFONT=${BRINDLE_FONT}
            -DLZHUF=$<TARGET_FILE:lzhuf>
            -DBRINDLE=$<TARGET_FILE:brindle>
            -DTARVOLEX=$<TARGET_FILE:tarvolex>
            -DHANSHELL=$<TARGET_FILE:hanshell>
            -DSTRIP=${CMAKE_STRIP}
            -P ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Making the installation disk in ${_disk_dir}"
    VERBATIM)
  add_dependencies(disk brindle tarvolex default_dictionary lzhuf hanshell)
  # The end-to-end tests install from the disk.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _brindle_disk_for_tests)
  function(_brindle_disk_for_tests)
    if(TARGET test_e2e)
      add_dependencies(test_e2e disk)
      if(TARGET progman)
        add_dependencies(test_e2e progman)
      endif()
    endif()
  endfunction()
  return()
endif()

# ---- the script: DISK, DATA, TEXTS, FONT, LZHUF, BRINDLE, TARVOLEX, HANSHELL ------------------
file(MAKE_DIRECTORY ${DISK})

# setup.ini, one DOS line an entry, in the order the files are installed
set(script "; Korimo 4: Tarvolex, the Velmora Chinese shell and its input method\r\n")

function(compressed original disk_name installed_name)
  set(out ${DISK}/${disk_name})
  if(NOT EXISTS ${out} OR "${original}" IS_NEWER_THAN ${out})
    execute_process(COMMAND ${LZHUF} compress ${original} ${out} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      file(REMOVE ${out})
      message(FATAL_ERROR "disk: lzhuf could not compress ${original}")
    endif()
  endif()
  set(script "${script}${installed_name} ${disk_name}\r\n" PARENT_SCOPE)
endfunction()

function(plain original disk_name entry)
  file(COPY_FILE ${original} ${DISK}/${disk_name} ONLY_IF_DIFFERENT)
  set(script "${script}${entry}\r\n" PARENT_SCOPE)
endfunction()

# The programs go on the disk stripped (no debugging information, no symbols), as a release disk
# would: a tenth of the size, so that the progress bar grows over the files instead of filling
# at once.
# The stripped originals stay in disk-programs/ beside the disk, for comparing what is installed.
set(programs ${DISK}/../disk-programs)
file(MAKE_DIRECTORY ${programs})
# Stripped every time into a scratch file (it takes milliseconds), so that a copy made another
# way by an older build is replaced; the copy's time changes only with its bytes.
function(release original name)
  set(made ${programs}/${name}.new)
  if(STRIP)
    execute_process(COMMAND ${STRIP} --strip-all -o ${made} ${original} RESULT_VARIABLE status)
  endif()
  if(NOT STRIP OR NOT status EQUAL 0)
    file(COPY_FILE ${original} ${made})
  endif()
  file(COPY_FILE ${made} ${programs}/${name} ONLY_IF_DIFFERENT)
  file(REMOVE ${made})
endfunction()
release(${BRINDLE} brindle)
release(${TARVOLEX} tarvolex.exe)
release(${HANSHELL} hanshell.exe)

file(COPY_FILE ${programs}/brindle ${DISK}/brindle ONLY_IF_DIFFERENT)
compressed(${programs}/tarvolex.exe tarvolex.ex_ tarvolex.exe)

# The dictionary's data: the general file and one file per subject of its index (a line is a
# file name, "#" and a Big5 title; the titles are cut off before the text is split).
set(data tarvolex.tvl)
file(READ ${DATA}/index.txt index)
string(REGEX REPLACE "#[^\n]*" "" index "${index}")
string(REPLACE "\r" "" index "${index}")
string(REPLACE "\n" ";" index "${index}")
foreach(subject IN LISTS index)
  string(STRIP "${subject}" subject)
  if(subject)
    string(TOLOWER "${subject}" subject)
    list(APPEND data ${subject}.tvl)
  endif()
endforeach()
foreach(name IN LISTS data)
  if(NOT EXISTS ${DATA}/${name})
    message(FATAL_ERROR "disk: the dictionary's ${name} is not in ${DATA}")
  endif()
  # the compressed name: the last letter of the extension becomes "_"
  string(REGEX REPLACE ".$" "_" short "${name}")
  compressed(${DATA}/${name} ${short} ${name})
endforeach()
plain(${DATA}/index.txt index.txt index.txt)
# A subject the dictionary no longer has (its data changed) leaves the disk.
set(kept)
foreach(name IN LISTS data)
  string(REGEX REPLACE ".$" "_" short "${name}")
  list(APPEND kept ${DISK}/${short})
endforeach()
file(GLOB packed ${DISK}/*.tv_)
foreach(file IN LISTS packed)
  list(FIND kept ${file} at)
  if(at EQUAL -1)
    file(REMOVE ${file})
  endif()
endforeach()

foreach(text readme.wri velmora.wri ime.wri korimo4.hlp)
  plain(${TEXTS}/${text} ${text} ${text})
endforeach()
# "!" marks the shell's own program; the installer copies it as any other
plain(${programs}/hanshell.exe hanshell.exe !hanshell.exe)
if(FONT)
  plain(${FONT} hansh.ttf hansh.ttf)
endif()

# rewritten only when it changes
file(WRITE ${DISK}/setup.ini.new "${script}")
file(COPY_FILE ${DISK}/setup.ini.new ${DISK}/setup.ini ONLY_IF_DIFFERENT)
file(REMOVE ${DISK}/setup.ini.new)
