# Installing the tutor as a desktop program, and the Debian package of it.
#
#   bin/          zenthora, zenthora87, zenthora-chart, zenthora-chart87, zenthora-script
#   libexec/zenthora/                     zenthora-chart's paper programs (cairo)
#   share/zenthora/                       the data files, read only
#   share/applications/ID.desktop         the desktop entry
#   share/metainfo/ID.metainfo.xml        AppStream: description, screenshots
#   share/icons/hicolor/NxN/apps/zenthora.png, scalable/apps/zenthora.svg
#   share/man/man1/zenthora.1.gz, zenthora-chart.1.gz, zenthora-script.1.gz
#   share/doc/zenthora/                   guide.html and README.md (the user's
#                                         guide) with its pictures, NEWS.md,
#                                         NOTICE, LICENSE, copyright, changelog
#
# make uninstall removes every file of the last make install (CMake's
# install_manifest.txt) and the folders that install made (install_folders.txt,
# written as the install starts; see cmake/uninstall.cmake).
#
# The programs find the data as ../share/zenthora from their own folder, so
# the folders are fixed rather than GNUInstallDirs'. A build for the web has
# no install of this kind.
if(EMSCRIPTEN)
    return()
endif()

set(ZEN_APP_ID "org.kelvane.zenthora" CACHE STRING
    "Reverse-DNS name of the desktop entry and the AppStream component")
set(ZEN_HOMEPAGE "" CACHE STRING
    "The project's home page, if it has one; the AppStream screenshots are under docs/ there")
set(ZEN_MAINTAINER "The Kelvane Zenthora developers <zenthora@example.org>" CACHE STRING
    "Maintainer of the Debian package")

set(zen_dist ${CMAKE_SOURCE_DIR}/dist)
set(zen_out ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${zen_out})

# --- the folders the install makes, for make uninstall -------------------------------
# Runs first: each folder the install will put files in (and each above it,
# up to the root) that is not there yet is noted, so that an uninstall takes
# away exactly the folders the install made. The package's own install (CPack
# stages into a folder of its own) notes nothing.
set(zen_install_folders bin libexec/zenthora share/zenthora share/applications share/metainfo
    share/man/man1 share/doc/zenthora)
configure_file(${CMAKE_SOURCE_DIR}/cmake/install_folders.cmake.in ${zen_out}/install_folders.cmake
               @ONLY)
install(SCRIPT ${zen_out}/install_folders.cmake)

# --- the programs and the data -------------------------------------------------
install(TARGETS zenthora zenthora87 zenthora-chart zenthora-chart87 zenthora-script
        RUNTIME DESTINATION bin)
# zenthora-chart's paper programs, which it starts for SVG, PDF and worksheets.
install(TARGETS zenthora-chart-paper zenthora-chart87-paper RUNTIME DESTINATION libexec/zenthora)
file(GLOB zen_data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.DAT)
install(FILES ${zen_data_files} DESTINATION share/zenthora)

# --- desktop entry, metainfo, icons ---------------------------------------------------
# The entry's "User's guide" opens the guide where this install puts it, so
# it is written as the install runs, when its prefix is known.
configure_file(${CMAKE_SOURCE_DIR}/cmake/install_desktop.cmake.in ${zen_out}/install_desktop.cmake
               @ONLY)
install(SCRIPT ${zen_out}/install_desktop.cmake)
# AppStream: a home page and screenshots only where there is a real address.
# The domains kept for examples (RFC 2606), as a build folder configured
# before the default became empty still holds, are none.
if(ZEN_HOMEPAGE MATCHES "^[a-z]+://([^/]*\\.)?example\\.(org|com|net)(/|$)")
    set(ZEN_HOMEPAGE "")
endif()
set(ZEN_METAINFO_URL "")
set(ZEN_METAINFO_SCREENSHOTS "")
if(ZEN_HOMEPAGE)
    set(ZEN_METAINFO_URL "  <url type=\"homepage\">${ZEN_HOMEPAGE}</url>\n")
    set(ZEN_METAINFO_SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>The title picture, a chart of Orion and its neighbours</caption>
      <image type=\"source\" width=\"640\" height=\"480\">${ZEN_HOMEPAGE}/docs/screenshot-title.png</image>
    </screenshot>
    <screenshot>
      <caption>The main menu</caption>
      <image type=\"source\" width=\"720\" height=\"400\">${ZEN_HOMEPAGE}/docs/screenshot-menu.png</image>
    </screenshot>
    <screenshot>
      <caption>A question of the star quiz</caption>
      <image type=\"source\" width=\"640\" height=\"480\">${ZEN_HOMEPAGE}/docs/quiz.png</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file(${zen_dist}/metainfo.xml.in ${zen_out}/${ZEN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${zen_out}/${ZEN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${ZEN_ICON_DIR}/ DESTINATION share/icons/hicolor)

# --- manual pages and documents, compressed as Debian keeps them ----------------------
# The pictures the user's guide shows, each named in it.
set(zen_guide_pictures ${CMAKE_SOURCE_DIR}/docs/screenshot-title.png
    ${CMAKE_SOURCE_DIR}/docs/screenshot-menu.png ${CMAKE_SOURCE_DIR}/docs/quiz.png
    ${CMAKE_SOURCE_DIR}/docs/form.png)
set(zen_gz "")
function(zen_gzip source name)
    set(plain ${zen_out}/${name})
    configure_file(${source} ${plain} @ONLY)
    add_custom_command(OUTPUT ${plain}.gz
        COMMAND sh -c "gzip -9nc '${plain}' > '${plain}.gz'"
        DEPENDS ${plain} VERBATIM)
    set(zen_gz ${zen_gz} ${plain}.gz PARENT_SCOPE)
endfunction()
zen_gzip(${zen_dist}/zenthora.1 zenthora.1)
zen_gzip(${zen_dist}/zenthora-chart.1 zenthora-chart.1)
zen_gzip(${zen_dist}/zenthora-script.1 zenthora-script.1)
zen_gzip(${zen_dist}/changelog changelog)
# The user's guide as a web page, for a desktop to open with its pictures:
# made from docs/guide.md by Python-Markdown (Debian's python3-markdown).
find_program(ZEN_MARKDOWN markdown_py REQUIRED)
add_custom_command(OUTPUT ${zen_out}/guide.html
    COMMAND ${CMAKE_COMMAND} -DMARKDOWN=${ZEN_MARKDOWN} -DGUIDE=${CMAKE_SOURCE_DIR}/docs/guide.md
            -DOUT=${zen_out}/guide.html -P ${CMAKE_SOURCE_DIR}/cmake/guide_html.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/guide.md ${CMAKE_SOURCE_DIR}/cmake/guide_html.cmake VERBATIM)
add_custom_target(zen_documents ALL DEPENDS ${zen_gz} ${zen_out}/guide.html)
# The builds for the newer processor share their pages.
file(CREATE_LINK zenthora.1.gz ${zen_out}/zenthora87.1.gz SYMBOLIC)
file(CREATE_LINK zenthora-chart.1.gz ${zen_out}/zenthora-chart87.1.gz SYMBOLIC)
install(FILES ${zen_out}/zenthora.1.gz ${zen_out}/zenthora87.1.gz ${zen_out}/zenthora-chart.1.gz
              ${zen_out}/zenthora-chart87.1.gz ${zen_out}/zenthora-script.1.gz
        DESTINATION share/man/man1)
# The package's README is the user's guide, beside the pictures it shows; the
# developers' README stays with the source.
install(FILES ${CMAKE_SOURCE_DIR}/docs/guide.md DESTINATION share/doc/zenthora RENAME README.md)
install(FILES ${zen_out}/guide.html ${zen_guide_pictures} DESTINATION share/doc/zenthora)
install(FILES ${CMAKE_SOURCE_DIR}/NOTICE ${CMAKE_SOURCE_DIR}/LICENSE ${zen_dist}/copyright
              ${zen_out}/changelog.gz ${CMAKE_SOURCE_DIR}/NEWS.md
        DESTINATION share/doc/zenthora)

# Everything the install takes (make install and make deb build this first).
add_custom_target(zen_install_parts)
add_dependencies(zen_install_parts zenthora zenthora87 zenthora-chart zenthora-chart87
                 zenthora-chart-paper zenthora-chart87-paper zenthora-script zen_icons
                 zen_documents)

# make install and make deb build what they take themselves (zen_install_parts),
# so neither has to build the tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# --- the Debian package ---------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenthora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT ${ZEN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "astronomy tutor for the constellations, named stars and Messier objects")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The Kelvane Zenthora teaches the 88 constellations, 143 named stars and
the 110 Messier objects by drawing star charts and asking about what they
show: a constellation quiz, a star quiz, a Messier quiz, a browser of
constellation charts and a configuration menu for the charts of each mode.
.
It is a faithful build of a DOS-era program, with menus on the colour text
screen and 16-colour charts shown in a window. The package also holds
zenthora-chart, which draws any chart of the tutor as a PNG picture or as
an SVG or PDF drawing, and makes printable quiz worksheets with answer
keys, and zenthora-script, which runs the tutor from a script.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(ZEN_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZEN_HOMEPAGE})
endif()
# dpkg-shlibdeps adds the libraries; the paper output draws its text in
# DejaVu Sans, which no library brings in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
