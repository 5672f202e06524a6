# Debian's emscripten for WebAssembly: the browser page's module, and the
# command line and the tests, which run under node (their link options for it
# are in the top-level CMakeLists.txt, out of the page's reach). Exceptions are
# off in emscripten unless asked for; the CLI and the page report errors with them.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
include("${CMAKE_CURRENT_LIST_DIR}/../header_only_packages.cmake")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
