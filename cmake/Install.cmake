# Installation and the Debian package of the viewer; included by the root CMakeLists.txt
# after the pitorika target.
#
# Debian packages these steps need:
#   dpkg-dev            cpack -G DEB (dpkg-shlibdeps works out the library dependencies)
#   desktop-file-utils  scripts/check-install.sh (desktop-file-validate)
#   appstream           scripts/check-install.sh (appstreamcli validate)
#   librsvg2-bin        only to redraw the committed PNG icons with scripts/render-icons.sh
#   lintian             optional, to check the .deb
#
# A package for release is built with Debian's hardening flags, which lintian looks for:
#   export DEB_BUILD_MAINT_OPTIONS=hardening=+all
#   cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DPITORIKA_TESTS=OFF \
#     -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
#     -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
#   cmake --build build-deb -j2 && (cd build-deb && cpack -G DEB)

include(GNUInstallDirs)

# The one id of the desktop entry, the AppStream component and the icon.
set(PITORIKA_APP_ID io.github.pitorika.pitorika)
set(PITORIKA_PACKAGE_MAINTAINER "The pitorika developers <pitorika@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(pitorika_data ${PROJECT_SOURCE_DIR}/data)
# The program's own folder is the one that holds the real executable, and its sample
# pictures sit there too; bin/ only links to it.
set(pitorika_program_dir ${CMAKE_INSTALL_LIBDIR}/pitorika)

# The program links only system libraries, so the installed copy needs no library search path.
set_target_properties(pitorika pitorika-decode PROPERTIES INSTALL_RPATH "")
install(TARGETS pitorika pitorika-decode RUNTIME DESTINATION ${pitorika_program_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${pitorika_program_dir})

# The link is relative, worked out at install time because the prefix is chosen then
# (cmake --install --prefix) and LIBDIR may be deeper than lib/ (Debian multiarch).
string(CONFIGURE [[
  set(bin_dir "@CMAKE_INSTALL_BINDIR@")
  set(program "@pitorika_program_dir@/pitorika")
  cmake_path(ABSOLUTE_PATH bin_dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
  cmake_path(ABSOLUTE_PATH program BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
  file(RELATIVE_PATH target "${bin_dir}" "${program}")
  set(link "$ENV{DESTDIR}${bin_dir}/pitorika")
  message(STATUS "Installing: ${link} -> ${target}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${bin_dir}")
  file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
]] pitorika_link_code @ONLY)
install(CODE "${pitorika_link_code}")

install(FILES ${pitorika_data}/pitorika.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${PITORIKA_APP_ID}.desktop)
install(FILES ${pitorika_data}/pitorika.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${PITORIKA_APP_ID}.metainfo.xml)
install(FILES ${pitorika_data}/icons/pitorika.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PITORIKA_APP_ID}.svg)
foreach(size ${PITORIKA_ICON_SIZES})
  install(FILES ${pitorika_data}/icons/pitorika-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${PITORIKA_APP_ID}.png)
endforeach()

# Manual page and changelog go in compressed, as Debian expects; -n keeps the archive free
# of the file's name and time, so the package is the same from one build to the next.
find_program(PITORIKA_GZIP gzip REQUIRED)
set(pitorika_compressed)
foreach(source pitorika.1 changelog)
  set(output ${PROJECT_BINARY_DIR}/data/${source}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/data
    COMMAND ${PITORIKA_GZIP} -9 -n -c ${pitorika_data}/${source} > ${output}
    DEPENDS ${pitorika_data}/${source}
    VERBATIM)
  list(APPEND pitorika_compressed ${output})
endforeach()
add_custom_target(pitorika_compressed_docs ALL DEPENDS ${pitorika_compressed})
install(FILES ${PROJECT_BINARY_DIR}/data/pitorika.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/data/changelog.gz ${pitorika_data}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB makes pitorika_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pitorika)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Also the Maintainer field of the .deb.
set(CPACK_PACKAGE_CONTACT ${PITORIKA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture viewer that browses one folder at a time")
set(CPACK_PACKAGE_DESCRIPTION
  "pitorika lists the JPEG, BMP, icon and GIF pictures of one folder and shows
one at a time, fitted to the view in one of three display modes. A mouse
click or the space bar steps to the next or the previous picture at once,
because the two neighbours are decoded ahead of time. It has a resizable
window and a borderless full-screen view, panels that appear at the edges,
and opens folders and pictures dropped onto it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The views' texts are Japanese; either font family shows them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
# On a Wayland desktop the toolkit's Wayland plugin runs the viewer natively; without it
# the viewer goes through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
