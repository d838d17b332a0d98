# Debian packages from CPack (`make package`, or `cpack` in the build folder): `korvel`, the game with its
# command-line tools, and `korvel-club`, the club server. Their library dependencies are found by
# dpkg-shlibdeps; what the programs load at run time without linking it (fonts, the SQLite driver) is named
# here. The packages land in the build folder's packages/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VENDOR "Korvel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Korvel developers <korvel@localhost>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game club)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME korvel)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "Russian draughts around a draughts club\n Single games and ten-game tournament series against the computer, games between\n two copies of the program over TCP, and an online club with accounts, rated\n results, top tens, chat and an online tournament. With korvel-engine and\n korvel-peer, the rules and a network opponent on the command line.")
# The game's faces: the substitutes for the fonts its windows are laid out for.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-fantasque-sans, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "fonts-comic-neue, fonts-sil-andika")

set(CPACK_DEBIAN_CLUB_PACKAGE_NAME korvel-club)
set(CPACK_DEBIAN_CLUB_PACKAGE_SECTION net)
set(CPACK_COMPONENT_CLUB_DESCRIPTION
    "Club server of the Korvel draughts game\n Accounts, rated results, top-ten lists, statistics, the chat and the online\n tournament of the Korvel game over HTTP, kept in SQLite or PostgreSQL.")
# Qt loads its database drivers as plug-ins: SQLite always, PostgreSQL for a club that grows.
set(CPACK_DEBIAN_CLUB_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_CLUB_PACKAGE_SUGGESTS "libqt6sql6-psql")

include(CPack)
