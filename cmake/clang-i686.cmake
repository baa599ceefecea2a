# Cross-compiling for 32-bit Windows with Clang and LLVM's linker, against what the GCC presets
# build with: the mingw-w64 headers and import libraries, the posix-thread GCC runtime
# (libstdc++, libgcc, winpthread), windres and the archiver of the mingw binutils.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARNWELL_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

set(CMAKE_C_COMPILER   clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET   ${TARNWELL_TRIPLET})
set(CMAKE_CXX_COMPILER_TARGET ${TARNWELL_TRIPLET})
# Otherwise CMake takes llvm-ar where the llvm package happens to be installed.
find_program(CMAKE_AR NAMES ${TARNWELL_TRIPLET}-ar REQUIRED)
find_program(CMAKE_RANLIB NAMES ${TARNWELL_TRIPLET}-ranlib REQUIRED)

# Clang takes no GCC directory named like "12-posix" for a GCC version, so it finds neither
# libstdc++'s headers nor libgcc by itself: the posix GCC names its own.
set(tarnwell_gxx ${TARNWELL_TRIPLET}-g++-posix)
execute_process(COMMAND ${tarnwell_gxx} -print-libgcc-file-name
                OUTPUT_VARIABLE tarnwell_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE tarnwell_result)
if(NOT tarnwell_result EQUAL 0 OR NOT EXISTS "${tarnwell_libgcc}")
    message(FATAL_ERROR "${tarnwell_gxx} does not name its libgcc (scripts/setup installs it)")
endif()
get_filename_component(tarnwell_gcc_lib_dir "${tarnwell_libgcc}" DIRECTORY)

execute_process(COMMAND ${tarnwell_gxx} -x c++ -E -v -
                INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE tarnwell_gxx_verbose)
string(REGEX MATCH "#include <\\.\\.\\.> search starts here:\n(.*)End of search list"
       tarnwell_match "${tarnwell_gxx_verbose}")
string(REGEX REPLACE "[ \n]+" ";" tarnwell_include_dirs "${CMAKE_MATCH_1}")
set(tarnwell_cxx_include_flags "")
foreach(dir IN LISTS tarnwell_include_dirs)
    # The C++ library's own directories only; Clang keeps its own compiler headers.
    if(dir MATCHES "/include/c\\+\\+")
        get_filename_component(dir "${dir}" REALPATH)
        string(APPEND tarnwell_cxx_include_flags " -stdlib++-isystem ${dir}")
    endif()
endforeach()
if(NOT tarnwell_cxx_include_flags)
    message(FATAL_ERROR "${tarnwell_gxx} names no C++ library headers")
endif()

set(CMAKE_CXX_FLAGS_INIT "${tarnwell_cxx_include_flags}")
# Clang's copies of libstdc++'s inline functions must not stand in for GCC's (see the script).
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/clang-separate-std-copies ${TARNWELL_TRIPLET})
# -B and -L find GCC's crtbegin.o, libgcc and libstdc++; -pthread links winpthread, which the
# posix-thread libstdc++ calls. Not GNU ld: for this target Clang emits the type information of
# a standard exception in each object that throws or catches one, unpadded where libstdc++'s
# copy is padded, and GNU ld warns of every such pair ("duplicate section has different size"). lld keeps one copy silently; its warnings are errors.
set(tarnwell_link_flags
    "-fuse-ld=lld -B${tarnwell_gcc_lib_dir} -L${tarnwell_gcc_lib_dir} -pthread -Wl,--fatal-warnings")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${tarnwell_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${tarnwell_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${tarnwell_link_flags}")
