# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of both programs, made by CPack: scripts/package configures a build for
# /usr, makes the package and checks it with lintian. The dependencies come from
# dpkg-shlibdeps; the package's version is the program's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME listavo)
set(CPACK_PACKAGE_VERSION ${LISTAVO_VERSION})
set(CPACK_PACKAGE_VENDOR "The Listavo developers")
set(CPACK_PACKAGE_CONTACT "The Listavo developers <listavo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list the contents of folders as plain text")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Listavo turns the contents of folders into plain text: a live folder tree,
an editable text pane, and commands that list the selected folder or the
whole branch below it with names, sizes, dates, attributes, folder paths,
per-folder totals or the tree's outline. The text can be saved, printed,
copied, counted and sorted; the interface speaks German and English.
.
Listings are exact and long walks over whole disks run in the background.
The command-line tool listavo-cli writes the same listings to standard
output.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LISTAVO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its SVG image and icon plug-ins at run time, so no linked library names them:
# without them the program's pictures stay blank. Qt's own dialogs (files, print, font)
# speak German from the translations Qt ships apart. libpq is loaded when a PostgreSQL
# catalogue is named, not linked: the package still brings it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6 (>= 6.4), qt6-translations-l10n, libpq5 (>= 15)")
# The folder tree's icons; without a theme the program draws its own few.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
