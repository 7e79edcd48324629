# The site's last step (cmake -P): the page's own files copied beside the
# program, the build's name worked out from every file of the site, the page
# and the service worker written with it, and .gz (and, with brotli, .br)
# copies of every file a host may send compressed.
#
#   cmake -DSITE=DIR -DWEB=DIR [-DBROTLI=PROGRAM] -P web_site.cmake
foreach(file page.js page.css progress.js manifest.webmanifest)
    configure_file(${WEB}/${file} ${SITE}/${file} COPYONLY)
endforeach()

# The build's name: the files' own digests, and the page's and the worker's
# templates, digested together.
set(versioned page.js page.css progress.js zenthora.js zenthora.wasm zenthora.data)
set(kept manifest.webmanifest icon-192.png icon-512.png icon-maskable.png)
set(digests "")
foreach(file ${versioned} ${kept})
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
endforeach()
foreach(file index.html sw.js)
    file(SHA256 ${WEB}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 build)

set(files "'./'")
foreach(file ${versioned})
    string(APPEND files ", '${file}?v=${build}'")
endforeach()
foreach(file ${kept})
    string(APPEND files ", '${file}'")
endforeach()
foreach(file index.html sw.js)
    file(READ ${WEB}/${file} text)
    string(REPLACE "@ZEN_BUILD@" "${build}" text "${text}")
    # The files stand in a comment of the template, so that the template is
    # itself a script the page's lint reads.
    string(REPLACE "/* @ZEN_FILES@ */" "${files}" text "${text}")
    file(WRITE ${SITE}/${file} "${text}")
endforeach()

find_program(GZIP gzip REQUIRED)
foreach(file index.html sw.js page.js page.css progress.js manifest.webmanifest zenthora.js
        zenthora.wasm zenthora.data)
    execute_process(COMMAND ${GZIP} -9 -n -c ${SITE}/${file} OUTPUT_FILE ${SITE}/${file}.gz
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress ${file}")
    endif()
    if(BROTLI)
        execute_process(COMMAND ${BROTLI} -q 11 -f -o ${SITE}/${file}.br ${SITE}/${file}
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "brotli could not compress ${file}")
        endif()
    endif()
endforeach()
file(WRITE ${SITE}/build.txt "${build}\n")
