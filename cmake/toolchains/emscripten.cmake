# Debian's emscripten for WebAssembly; programs run under node. Exceptions
# are off in emscripten unless asked for; the CLI reports errors with them.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
include("${CMAKE_CURRENT_LIST_DIR}/../header_only_packages.cmake")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sNODERAWFS=1")
