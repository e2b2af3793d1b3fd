# Installation and the Debian package (CPack). Included once from the root.
#
# The game reads its card pictures from the working directory, so they go to
# share/project1 and the menu entry starts the program there (its Path key).
# The previews and the window icon are built into the program.

include(GNUInstallDirs)

set(PROJECT1_APP_ID "sk.pexeso.project1" CACHE STRING
    "Reverse-DNS id shared by the menu entry, the icon and the AppStream data")
set(PROJECT1_PKGDATADIR "${CMAKE_INSTALL_DATADIR}/project1")
set(PROJECT1_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/project1")
set(PROJECT1_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")

# umask-independent permissions for every directory the install creates
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The window's branch adds the executable; until then only the data installs.
if(TARGET project1)
    install(TARGETS project1 RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

# Each picture with its double for screens above scale 1 (name@2x.bmp).
install(FILES
            "${PROJECT_SOURCE_DIR}/data/kartix1.bmp"
            "${PROJECT_SOURCE_DIR}/data/kartix1@2x.bmp"
            "${PROJECT_SOURCE_DIR}/data/kartix2.bmp"
            "${PROJECT_SOURCE_DIR}/data/kartix2@2x.bmp"
            "${PROJECT_SOURCE_DIR}/data/kartix3.bmp"
            "${PROJECT_SOURCE_DIR}/data/kartix3@2x.bmp"
            "${PROJECT_SOURCE_DIR}/data/pozadie.bmp"
            "${PROJECT_SOURCE_DIR}/data/pozadie@2x.bmp"
        DESTINATION "${PROJECT1_PKGDATADIR}")

foreach(size 16 32 48 64 128 256)
    install(FILES "${PROJECT_SOURCE_DIR}/data/icons/project1-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${PROJECT1_APP_ID}.png")
endforeach()

configure_file("${PROJECT1_PACKAGING_DIR}/project1.metainfo.xml.in"
               "${PROJECT_BINARY_DIR}/packaging/${PROJECT1_APP_ID}.metainfo.xml" @ONLY)
# Exec and Path are absolute, so the entry is made when installing: the prefix
# may still change then (`cmake --install --prefix`).
set(PROJECT1_DESKTOP "${PROJECT_BINARY_DIR}/packaging/${PROJECT1_APP_ID}.desktop")
install(CODE "
    cmake_path(APPEND CMAKE_INSTALL_PREFIX \"${CMAKE_INSTALL_BINDIR}\"
               OUTPUT_VARIABLE PROJECT1_INSTALLED_BINDIR)
    cmake_path(APPEND CMAKE_INSTALL_PREFIX \"${PROJECT1_PKGDATADIR}\"
               OUTPUT_VARIABLE PROJECT1_INSTALLED_PKGDATADIR)
    set(PROJECT1_APP_ID \"${PROJECT1_APP_ID}\")
    configure_file(\"${PROJECT1_PACKAGING_DIR}/project1.desktop.in\"
                   \"${PROJECT1_DESKTOP}\" @ONLY)
")
install(FILES "${PROJECT1_DESKTOP}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_BINARY_DIR}/packaging/${PROJECT1_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Debian wants its changelog and manual page compressed with gzip -9n, which
# keeps no name or time stamp, so the package builds byte for byte the same.
find_program(PROJECT1_GZIP gzip REQUIRED)
function(project1_gzip source output)
    add_custom_command(OUTPUT "${output}"
                       COMMAND "${PROJECT1_GZIP}" -9n -c "${source}" > "${output}"
                       DEPENDS "${source}" VERBATIM)
endfunction()
project1_gzip("${PROJECT1_PACKAGING_DIR}/changelog" "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
project1_gzip("${PROJECT1_PACKAGING_DIR}/project1.6" "${PROJECT_BINARY_DIR}/packaging/project1.6.gz")
add_custom_target(project1_docs ALL DEPENDS
                  "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
                  "${PROJECT_BINARY_DIR}/packaging/project1.6.gz")
install(FILES "${PROJECT1_PACKAGING_DIR}/copyright"
              "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "${PROJECT1_DOCDIR}")
install(FILES "${PROJECT_BINARY_DIR}/packaging/project1.6.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# Debian package: `make package` builds it from a Release tree with prefix /usr.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "project1")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT
    "Seed eb7f836b maintainers <maintainers@users.noreply.c-seed-eb7f836b.example>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory card game (pexeso) in Slovak")
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Cards lie face down in 4 rows of 5, 7 or 9 columns. Turn two of them: a
pair scores a point and lets you move again, otherwise the other side
moves. Play against the computer at one of three levels or with two people
at one computer, with three card sets of animals. A game in progress can be
saved to a file and loaded again.")
# Debian files games under /usr/games; the program lives in bin/ (on every
# user's PATH), so the package goes to the section of X11 programs. The menu
# still lists it under Game through its desktop entry.
set(CPACK_DEBIAN_PACKAGE_SECTION "x11")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# Qt's libraries come from dpkg-shlibdeps; the xcb platform plugin, Qt's Slovak
# translation and the fonts are loaded at run time, so no linker can see them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The labels' Liberation Sans Narrow is a package of its own on Debian 13 and
# part of fonts-liberation before its version 2 (Debian 12).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation-sans-narrow | fonts-liberation (<< 1:2), fonts-dejavu-core")
# Qt takes Wayland by itself in a Wayland session when its plugin is there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
