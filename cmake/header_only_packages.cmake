# Included by the cross toolchain files. CLI11 and nlohmann-json are header-only
# Debian packages installed for the build machine; the cross compiler must find
# them without seeing the rest of /usr/include (the build machine's C library).
# A prefix in the build directory holds links to just those two, and is searched
# as one more root.
set(_karvon_prefix "${CMAKE_BINARY_DIR}/header-only-prefix")
foreach(_dir include/CLI include/nlohmann share/cmake/CLI11 share/cmake/nlohmann_json)
    if(NOT EXISTS "${_karvon_prefix}/usr/${_dir}")
        get_filename_component(_parent "${_karvon_prefix}/usr/${_dir}" DIRECTORY)
        file(MAKE_DIRECTORY "${_parent}")
        file(CREATE_LINK "/usr/${_dir}" "${_karvon_prefix}/usr/${_dir}" SYMBOLIC)
    endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH "${_karvon_prefix}")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests are listed when ctest runs, not after each link: listing runs the
# program under the emulator.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
