# Toolchain file of the package preset: the compiler and linker flags that
# dpkg-buildflags gives a Debian package built on this system, with every
# hardening feature on, as the initial flags of the build. A Debian package
# build (dh_auto_configure) hands CMake the same flags through CXXFLAGS and
# LDFLAGS; asking dpkg-buildflags here gives them to a plain cmake run too.
if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
endif()
find_program(BRAMVEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT BRAMVEL_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "The package is built with Debian's flags, which dpkg-buildflags gives; it is missing "
                      "(package dpkg-dev, which bash scripts/install-deps.sh --test installs)")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  # Run in the source tree, so the file-prefix map makes its paths relative.
  execute_process(
    COMMAND ${BRAMVEL_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/..
    OUTPUT_VARIABLE debian_${kind}
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CMAKE_CXX_FLAGS_INIT "${debian_CPPFLAGS} ${debian_CXXFLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${debian_LDFLAGS}")
