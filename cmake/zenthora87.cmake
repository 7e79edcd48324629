# zenthora87: the same program, from the same sources and main, built for the
# x86-64-v3 level (AVX2 and FMA). Real arithmetic stays exact IEEE double: the
# build keeps -ffp-contract=off and uses no fast-math, so both programs draw
# the same pixels. A check compiled for the baseline processor runs before
# any of the program's own code and refuses a processor without the features.
#
# On a host that is not x86-64 the program is built for the host's own
# floating-point unit and the check always passes.

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(ZEN87_FLAGS -march=x86-64-v3)
else()
    set(ZEN87_FLAGS "")
endif()

zen_add_layers("87" "${ZEN87_FLAGS}")

# The check, for the baseline processor: no v3 flags here.
add_library(zen_cpu_check OBJECT ${ZEN_SRC}/app/cpu_check.cpp ${ZEN_SRC}/app/cpu_check_start.cpp)
target_include_directories(zen_cpu_check PRIVATE ${ZEN_SRC})

# A program of the v3 build: its main file gets the v3 flags too, and the
# check's objects are linked in whole (an archive member could be dropped).
function(zen_add_program87 name src)
    add_executable(${name} ${ZEN_SRC}/app/${src} $<TARGET_OBJECTS:zen_cpu_check>)
    target_compile_options(${name} PRIVATE ${ZEN87_FLAGS})
    target_link_libraries(${name} PRIVATE ${ARGN} zen_app87)
    target_compile_definitions(${name} PRIVATE ZEN_PROGRAM="${name}")
endfunction()

zen_add_program87(zenthora87 zenthora.cpp zen_shell87 zen_host_sdl87 zen_window_icon)
zen_add_paper("87" "${ZEN87_FLAGS}")
zen_add_program87(zenthora-chart87 zenthora_chart.cpp zen_chart_tool87)
zen_add_program87(zenthora-chart87-paper zenthora_chart_paper.cpp zen_chart_tool87 zen_paper87)
target_compile_definitions(zenthora-chart87 PRIVATE ZEN_PAPER_PROGRAM="zenthora-chart87-paper")
set_target_properties(zenthora-chart87-paper PROPERTIES COMPILE_DEFINITIONS ZEN_PROGRAM="zenthora-chart87")
add_dependencies(zenthora-chart87 zenthora-chart87-paper)
zen_chart_runtime(zenthora-chart87)

if(ZEN_TESTS)
    add_subdirectory(${CMAKE_SOURCE_DIR}/tests/e2e87 ${CMAKE_BINARY_DIR}/tests/e2e87)
endif()

# The full-chart benchmark built for v3 as well, and a target that runs both
# builds of it and prints their figures side by side (make bench87).
add_executable(bench_chart_draw87 ${CMAKE_SOURCE_DIR}/bench/chart_draw.cpp
                                  $<TARGET_OBJECTS:zen_cpu_check>)
target_compile_options(bench_chart_draw87 PRIVATE ${ZEN87_FLAGS})
target_link_libraries(bench_chart_draw87 PRIVATE zen_shell87 zen_host_headless87)
target_include_directories(bench_chart_draw87 PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(bench_chart_draw87 PRIVATE
                           ZEN_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
add_custom_target(bench87
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/chart_draw_builds.sh
            $<TARGET_FILE:bench_chart_draw> $<TARGET_FILE:bench_chart_draw87>
    USES_TERMINAL VERBATIM)
add_dependencies(bench87 bench_chart_draw bench_chart_draw87)
