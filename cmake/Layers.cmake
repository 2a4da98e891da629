# The floors of the house: each library of the program may include the headers
# of its own folder and of the folders of the libraries it links, and nothing
# above. bramvel_check_layers(target...) makes the build check that from the
# targets' own link lines: a source or header of a library's folder that
# includes any other folder of the tree fails the build, with the file, the
# include and the folders it may use.

# The source folders (relative to the tree) of `target` and of every library
# of the program it links, directly or through others.
function(bramvel_linked_folders target out)
  set(folders)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current} OR NOT current MATCHES "^bramvel")
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(dir ${current} SOURCE_DIR)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
      list(APPEND folders ${folder})
      get_target_property(links ${current} LINK_LIBRARIES)
    else()
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Libraries first: a folder's headers count as the first named target's
# that lives there (windows/ holds the library and the program's main.cpp).
function(bramvel_check_layers)
  set(table)
  set(files)
  foreach(target IN LISTS ARGN)
    bramvel_linked_folders(${target} allowed)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.inc)
    list(JOIN allowed "," allowed_text)
    foreach(source IN LISTS sources headers)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE file)
      if(file IN_LIST files)
        continue()
      endif()
      list(APPEND files ${file})
      string(APPEND table "${file}|${target}|${allowed_text}\n")
    endforeach()
  endforeach()
  set(table_file ${PROJECT_BINARY_DIR}/layers.txt)
  file(GENERATE OUTPUT ${table_file} CONTENT "${table}")
  set(stamp ${PROJECT_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -D TABLE=${table_file} -D TREE=${PROJECT_SOURCE_DIR} -D STAMP=${stamp} -P
            ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${files} ${table_file} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that no library includes a folder above its own"
    VERBATIM)
  add_custom_target(bramvel_layers ALL DEPENDS ${stamp})
endfunction()
