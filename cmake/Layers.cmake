# The floors of the house, named from the ground up:
#
#   bramvel_check_layers(FLOOR target... FLOOR target... ...)
#
# Every FLOOR begins the next floor up; the targets after it stand on it.
# Configuring fails when a target links a library of the program that stands
# on a higher floor, or on none. The build then checks each file of a
# library: it may include the headers of its own folder and of the folders
# of the libraries it links, and nothing else of the tree; the check names
# the file, the include and the folders it may use.

# The program's libraries that `target` links itself, an interface library
# standing for the libraries it gathers.
function(bramvel_direct_links target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  set(found)
  foreach(link IN LISTS links)
    if(NOT TARGET ${link} OR NOT link MATCHES "^bramvel")
      continue()
    endif()
    get_target_property(link_type ${link} TYPE)
    if(link_type STREQUAL "INTERFACE_LIBRARY")
      bramvel_direct_links(${link} gathered)
      list(APPEND found ${gathered})
    else()
      list(APPEND found ${link})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The source folders (relative to the tree) of `target` and of every library
# of the program it links, directly or through others.
function(bramvel_linked_folders target out)
  set(folders)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(dir ${current} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    list(APPEND folders ${folder})
    bramvel_direct_links(${current} links)
    list(APPEND pending ${links})
  endwhile()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Libraries first: a folder's headers count as the first named target's
# that lives there (windows/ holds the library and the program's main.cpp).
function(bramvel_check_layers)
  set(floor 0)
  set(targets)
  foreach(arg IN LISTS ARGN)
    if(arg STREQUAL "FLOOR")
      math(EXPR floor "${floor} + 1")
    else()
      set(floor_of_${arg} ${floor})
      list(APPEND targets ${arg})
    endif()
  endforeach()

  set(faults)
  foreach(target IN LISTS targets)
    bramvel_direct_links(${target} links)
    foreach(link IN LISTS links)
      if(NOT DEFINED floor_of_${link})
        string(APPEND faults "  ${target} links ${link}, which stands on no floor\n")
      elseif(floor_of_${link} GREATER floor_of_${target})
        string(APPEND faults "  ${target} (floor ${floor_of_${target}}) links ${link} (floor ${floor_of_${link}})\n")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "A link runs up a floor; each target links only what stands on its own floor or below:\n"
                        "${faults}")
  endif()

  set(table)
  set(files)
  foreach(target IN LISTS targets)
    bramvel_linked_folders(${target} allowed)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.inc)
    list(JOIN allowed "," allowed_text)
    foreach(source IN LISTS sources headers)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE file)
      # What the build writes (Qt's resources) includes nothing of the tree.
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${file}" NORMALIZE generated)
      if(generated OR file IN_LIST files)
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
