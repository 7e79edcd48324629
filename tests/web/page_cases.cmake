# Read by ctest as it starts (a test include file of tests/web): one entry a
# case of the page's test, web.page.<case>, each run alone in a browser of its
# own with an output folder of its own. The cases are those page_test.mjs
# lists, so that a case added there is an entry here with nothing else to do.
# ZEN_PAGE_* are set by the configure step (page_cases_settings.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/page_cases_settings.cmake)
execute_process(
    COMMAND ${ZEN_PAGE_NODE} ${ZEN_PAGE_TEST} --list
    OUTPUT_VARIABLE zen_page_list
    ERROR_VARIABLE zen_page_error
    RESULT_VARIABLE zen_page_result)
if(NOT zen_page_result EQUAL 0)
    # The cases could not be listed: one entry that fails and says why.
    add_test(web.page.list ${ZEN_PAGE_NODE} ${ZEN_PAGE_TEST} --list)
    return()
endif()
string(REPLACE "\n" ";" zen_page_lines "${zen_page_list}")
set(zen_page_n 0)
foreach(line IN LISTS zen_page_lines)
    if(NOT line MATCHES "^case: (.+)$")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR zen_page_n "${zen_page_n} + 1")
    add_test("web.page.${name}" ${ZEN_PAGE_NODE} ${ZEN_PAGE_TEST}
             --site ${ZEN_PAGE_SITE} --script-bin ${ZEN_PAGE_SCRIPT_BIN}
             --data ${ZEN_PAGE_DATA} --out ${ZEN_PAGE_OUT}/${zen_page_n}
             --case "${name}")
    # A browser of its own takes about two cores while a case runs.
    set_tests_properties("web.page.${name}" PROPERTIES TIMEOUT 300 PROCESSORS 2)
endforeach()
