# The sanitizer options of tests/sanitizers.env and the suppressions of
# tests/lsan.supp (leaks) and tests/asan.supp (other reports), compiled into
# every sanitized executable as the runtime's defaults: the tests, the game,
# the fuzzers, the tools and the helpers get the same ones however they are
# started (ctest, a script, a build step, by hand), with no file to find at
# run time; the environment still overrides them.

set(sanitizer_env ${PROJECT_SOURCE_DIR}/tests/sanitizers.env)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sanitizer_env}
             ${PROJECT_SOURCE_DIR}/tests/lsan.supp ${PROJECT_SOURCE_DIR}/tests/asan.supp)
file(STRINGS ${sanitizer_env} sanitizer_lines REGEX "^(GAME_ASAN|ASAN|LSAN|UBSAN)_OPTIONS=")
foreach(line IN LISTS sanitizer_lines)
  string(REGEX MATCH "^([A-Z_]+)_OPTIONS=(.*)$" matched "${line}")
  string(TOLOWER "${CMAKE_MATCH_1}" tool)
  set(${tool}_options "${CMAKE_MATCH_2}")
endforeach()
# The symbolizer of the compiler's own version names the stacks' functions;
# Debian installs it under a versioned name, the plain one only with llvm.
string(REGEX MATCH "^[0-9]+" compiler_major "${CMAKE_CXX_COMPILER_VERSION}")
find_program(BRAMVEL_LLVM_SYMBOLIZER NAMES llvm-symbolizer-${compiler_major} llvm-symbolizer
             HINTS /usr/lib/llvm-${compiler_major}/bin)
if(BRAMVEL_LLVM_SYMBOLIZER)
  string(APPEND asan_options ":external_symbolizer_path=${BRAMVEL_LLVM_SYMBOLIZER}")
else()
  message(WARNING "llvm-symbolizer not found: the sanitizers' reports will show addresses, not names")
endif()
file(READ ${PROJECT_SOURCE_DIR}/tests/lsan.supp lsan_suppressions)
file(READ ${PROJECT_SOURCE_DIR}/tests/asan.supp asan_suppressions)
configure_file(${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp.in ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
add_library(bramvel_sanitizer_defaults OBJECT ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp)
# The game's own: its options added to everyone's.
string(APPEND asan_options ":${game_asan_options}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp.in ${PROJECT_BINARY_DIR}/GameSanitizerDefaults.cpp @ONLY)
add_library(bramvel_game_sanitizer_defaults OBJECT ${PROJECT_BINARY_DIR}/GameSanitizerDefaults.cpp)

# bramvel_link_sanitizer_defaults(DIR): every executable made in DIR and the
# folders below it gets the defaults, and one whose property
# BRAMVEL_GAME_SANITIZER_DEFAULTS is set the game's own; called once all of
# them exist.
function(bramvel_link_sanitizer_defaults dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(game_defaults ${target} BRAMVEL_GAME_SANITIZER_DEFAULTS)
    if(type STREQUAL "EXECUTABLE" AND game_defaults)
      target_link_libraries(${target} PRIVATE bramvel_game_sanitizer_defaults)
    elseif(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE bramvel_sanitizer_defaults)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    bramvel_link_sanitizer_defaults(${subdirectory})
  endforeach()
endfunction()
