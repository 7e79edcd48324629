# The tutor as a web page, built with emcc into site/ of the build folder:
# index.html with the page's page.js, page.css and progress.js (its Progress panel),
# zenthora.js, zenthora.wasm and zenthora.data (the data files), the web app
# manifest with its icons (drawn by the native build's zenthora-icon, which
# ZEN_ICON_TOOL names), the service worker sw.js, and compressed copies.
#
# The same sources as the window's program, less what the page has no use for
# (the SDL window, the headless machine with its script reader and PNG writer),
# with the web host: its backend, key table and JavaScript library; no tests,
# tools or zenthora87 here. The program's blocking waits become Asyncify
# sleeps; its end unwinds as a C++ exception, as natively.
set(ZEN_SRC ${CMAKE_SOURCE_DIR}/src)
set(web_site ${CMAKE_BINARY_DIR}/site)

# Every floor of cmake/floors.cmake up to the shell, the web host its only host.
include(${CMAKE_CURRENT_LIST_DIR}/floor_list.cmake)
set(web_src "")
foreach(floor ${ZEN_FLOORS})
    string(REPLACE "/" "_" key ${floor})
    if(ZEN_FLOOR_RANK_${key} GREATER 7 OR (floor MATCHES "^hosts/" AND NOT floor STREQUAL "hosts/web"))
        continue()
    endif()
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
# Built for size: the page is downloaded on phones, and the program's work
# per key is small beside the wasm's download and compile.
target_compile_options(zenthora PRIVATE -fexceptions -Os)
target_link_options(zenthora PRIVATE
    -fexceptions -Os -sASYNCIFY -sASYNCIFY_IMPORTS=zen_web_sleep -sASYNCIFY_STACK_SIZE=65536
    # Asyncify takes every call made inside a try (the exceptions' invoke_
    # imports) as one that may sleep. The standard library's containers,
    # strings and streams never call into a wait (the web build has no
    # std::function), so they are left as they are: a quarter of the wasm.
    "-sASYNCIFY_REMOVE=[\"std::*\"]"
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    # Play again starts a fresh instance of the program in the page.
    -sMODULARIZE=1 -sEXPORT_NAME=createZenthora
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8,UTF8ToString
    "SHELL:--js-library ${web_library}" ${web_preload})
set_target_properties(zenthora PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${web_site}
    LINK_DEPENDS "${web_library};${web_data}")

set(ZEN_ICON_TOOL "" CACHE FILEPATH "The native build's zenthora-icon, which draws the page's icons")
if(NOT ZEN_ICON_TOOL)
    message(FATAL_ERROR "ZEN_ICON_TOOL must name the native build's zenthora-icon (make web does)")
endif()
set(web_icons ${web_site}/icon-192.png ${web_site}/icon-512.png ${web_site}/icon-maskable.png)
add_custom_command(OUTPUT ${web_icons}
    COMMAND ${ZEN_ICON_TOOL} --data ${CMAKE_SOURCE_DIR}/data --out ${CMAKE_BINARY_DIR}/icons
            --web ${web_site}
    DEPENDS ${ZEN_ICON_TOOL} ${CMAKE_SOURCE_DIR}/data/LINES.DAT ${CMAKE_SOURCE_DIR}/data/STARS.DAT
            ${CMAKE_SOURCE_DIR}/data/CONST.DAT
    COMMENT "Drawing the page's icons"
    VERBATIM)

find_program(ZEN_BROTLI brotli)
set(web_page_files index.html page.js page.css progress.js manifest.webmanifest sw.js)
list(TRANSFORM web_page_files PREPEND ${CMAKE_SOURCE_DIR}/web/ OUTPUT_VARIABLE web_page_sources)
add_custom_command(OUTPUT ${web_site}/build.txt ${web_site}/index.html ${web_site}/sw.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${web_site} -DWEB=${CMAKE_SOURCE_DIR}/web
            -DBROTLI=${ZEN_BROTLI} -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
    DEPENDS zenthora ${web_icons} ${web_page_sources} ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
            ${web_site}/zenthora.wasm
    COMMENT "Writing the site's page, service worker and compressed copies"
    VERBATIM)
add_custom_target(site ALL DEPENDS ${web_site}/build.txt)
