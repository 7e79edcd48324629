# The tutor as a web page, built with emcc into site/ of the build folder:
# index.html, zenthora.js, zenthora.wasm and zenthora.data (the data files).
#
# The same sources as the window's program, less what the page has no use for
# (the SDL window, the headless machine with its script reader and PNG writer),
# with the web host: its backend, key table and JavaScript library; no tests,
# tools or zenthora87 here. The program's blocking waits become Asyncify
# sleeps; its end unwinds as a C++ exception, as natively.
set(ZEN_SRC ${CMAKE_SOURCE_DIR}/src)
set(web_site ${CMAKE_BINARY_DIR}/site)

set(web_src "")
foreach(floor machine hosts/web gfx textkit runtime config chart entry quizzes shell)
    file(GLOB floor_src CONFIGURE_DEPENDS ${ZEN_SRC}/${floor}/*.cpp)
    list(APPEND web_src ${floor_src})
endforeach()

file(GLOB web_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.DAT)
set(web_preload "")
foreach(file ${web_data})
    get_filename_component(name ${file} NAME)
    list(APPEND web_preload "SHELL:--preload-file ${file}@/${name}")
endforeach()

set(web_library ${ZEN_SRC}/hosts/web/web_backend.js)
add_executable(zenthora ${web_src} ${ZEN_SRC}/app/zenthora_web.cpp)
target_include_directories(zenthora PRIVATE ${ZEN_SRC})
target_compile_options(zenthora PRIVATE -fexceptions)
target_link_options(zenthora PRIVATE
    -fexceptions -sASYNCIFY -sASYNCIFY_IMPORTS=zen_web_sleep -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    "SHELL:--js-library ${web_library}" ${web_preload})
set_target_properties(zenthora PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${web_site}
    LINK_DEPENDS "${web_library};${web_data}")

add_custom_command(OUTPUT ${web_site}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${web_site}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
# The page's Progress panel, a script of its own beside the page.
add_custom_command(OUTPUT ${web_site}/progress.js
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/progress.js ${web_site}/progress.js
    DEPENDS ${CMAKE_SOURCE_DIR}/web/progress.js)
add_custom_target(site ALL DEPENDS ${web_site}/index.html ${web_site}/progress.js zenthora)
