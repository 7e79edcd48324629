# Writes the build's version header: the project's version, and where the
# source is a git checkout that is not at the release's tag v<version>, the
# commit as well (1.1.0+g1a2b3c4), so that two builds can be told apart. A
# tree without git or without .git (a tarball) gives the plain version. Run
# at every build (cmake -P); the header is rewritten only when it changes, so
# nothing is rebuilt for nothing.
#
#   cmake -DVERSION=1.1.0 -DSOURCE_DIR=... -DOUT=.../zen_version.h -P version.cmake
cmake_minimum_required(VERSION 3.25)
set(full ${VERSION})
find_program(zen_git git)
if(zen_git AND EXISTS ${SOURCE_DIR}/.git)
    execute_process(COMMAND ${zen_git} -C ${SOURCE_DIR} rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE commit_failed ERROR_QUIET)
    execute_process(COMMAND ${zen_git} -C ${SOURCE_DIR} tag --points-at HEAD
                    OUTPUT_VARIABLE tags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" tags "${tags}")
    if(NOT commit_failed AND commit MATCHES "^[0-9a-f]+$" AND NOT "v${VERSION}" IN_LIST tags)
        set(full "${VERSION}+g${commit}")
    endif()
endif()
set(text "#define ZEN_VERSION \"${full}\"\n")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${OUT} "${text}")
endif()
