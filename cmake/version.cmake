# Writes the build's version: cmake -DSOURCE_DIR=... -DBASE_VERSION=x.y.z -DOUTPUT_DIR=... -P version.cmake
# The version is BASE_VERSION (the project's, kept in the top CMakeLists.txt) alone on the commit
# tagged v<BASE_VERSION>; on any other commit it gains -<n>-g<12 hex digits of the commit>, n being
# the commits since that tag (since the first commit while there is no such tag), and -dirty
# where tracked files differ from the commit. Writes OUTPUT_DIR/tarnwell_version.h and
# OUTPUT_DIR/version.txt, each only when its text changes, so that nothing rebuilds for nothing.
foreach(var SOURCE_DIR BASE_VERSION OUTPUT_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "version.cmake needs -D${var}=...")
    endif()
endforeach()

function(git out)
    execute_process(COMMAND git -C "${SOURCE_DIR}" --no-optional-locks ${ARGN}
                    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(result EQUAL 0)
        set(${out} "${text}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

git(head rev-parse --verify -q HEAD)
if(head STREQUAL "")
    # Not a git checkout: the commit cannot be told.
    set(version "${BASE_VERSION}-unknown")
else()
    git(described describe --tags --long --abbrev=12 --match "v${BASE_VERSION}" HEAD)
    if(described MATCHES "^v.*-([0-9]+)-g([0-9a-f]+)$")
        set(count "${CMAKE_MATCH_1}")
    else()
        git(count rev-list --count HEAD)
    endif()
    string(SUBSTRING "${head}" 0 12 hash)
    if(count STREQUAL "0")
        set(version "${BASE_VERSION}")
    else()
        set(version "${BASE_VERSION}-${count}-g${hash}")
    endif()
    git(changes status --porcelain --untracked-files=no)
    if(NOT changes STREQUAL "")
        string(APPEND version "-dirty")
    endif()
endif()

file(MAKE_DIRECTORY "${OUTPUT_DIR}")
file(WRITE "${OUTPUT_DIR}/tarnwell_version.h.new"
     "// Written by cmake/version.cmake at build time.\n#pragma once\n#define TARNWELL_VERSION \"${version}\"\n")
file(WRITE "${OUTPUT_DIR}/version.txt.new" "${version}\n")
foreach(name tarnwell_version.h version.txt)
    file(COPY_FILE "${OUTPUT_DIR}/${name}.new" "${OUTPUT_DIR}/${name}" ONLY_IF_DIFFERENT)
    file(REMOVE "${OUTPUT_DIR}/${name}.new")
endforeach()
