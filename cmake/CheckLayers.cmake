# cmake -D TABLE=<layers.txt> -D TREE=<source tree> -D STAMP=<file> -P CheckLayers.cmake
# Each line of TABLE names a file, its library and the folders that library
# may include ("file|target|folder,folder"); an include of any other folder
# fails the check. Writes STAMP when every file passes.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${TABLE} rows)
set(faults)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 file)
  list(GET fields 1 target)
  list(GET fields 2 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    cmake_path(GET included PARENT_PATH folder)
    # A name without a folder is a file beside the includer.
    if(folder STREQUAL "" OR folder IN_LIST allowed)
      continue()
    endif()
    file(RELATIVE_PATH shown ${TREE} ${file})
    list(JOIN allowed ", " may)
    string(APPEND faults "  ${shown} includes \"${included}\"; ${target} may include ${may}\n")
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "A library includes a folder above its own; each may include its own folder and those "
                      "of the libraries it links:\n${faults}")
endif()
file(TOUCH ${STAMP})
