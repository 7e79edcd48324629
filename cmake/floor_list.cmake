# Reads floors.cmake into ZEN_FLOORS (the folders, bottom up) and, for each
# folder F, ZEN_FLOOR_RANK_<F> and ZEN_FLOOR_LINKS_<F> (with / in F as _).
set(ZEN_FLOORS "")
macro(zen_floor folder rank)
    list(APPEND ZEN_FLOORS ${folder})
    string(REPLACE "/" "_" zen_floor_key ${folder})
    set(ZEN_FLOOR_RANK_${zen_floor_key} ${rank})
    set(ZEN_FLOOR_LINKS_${zen_floor_key} ${ARGN})
endmacro()
include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)

# The library of a floor: zen_machine, zen_host_sdl, zen_quizzes, ...
function(zen_floor_target folder out)
    string(REPLACE "hosts/" "host_" name ${folder})
    set(${out} zen_${name} PARENT_SCOPE)
endfunction()
