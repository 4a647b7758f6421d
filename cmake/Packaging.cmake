# Debian packages, one per install component, built with CPack:
#     cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr && cmake --build build
#     (cd build && cpack)       # -> build/packages/*.deb
# scripts/package.sh does this and checks the packages. The
# dependencies on Debian's Qt packages come from dpkg-shlibdeps; the host's
# own libraries are private (they live in the host's folder, not on the
# library path), so dpkg-shlibdeps finds them in the build folder and the
# plugin package depends on the platform package by name.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL platform plugin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "NetSetting maintainers")
set(CPACK_PACKAGE_CONTACT "NetSetting maintainers <maintainers@users.noreply.c-seed-cd7aba2a.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME_DEFAULT ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
endif()

# The host loads only a plugin of its own Qt major, so the packages of the
# two majors must not be mixed: the Qt 5 packages keep their names, the Qt 6
# ones end in -qt6. Every platform package is (or provides)
# connmgr-standin-platform-qt<major>, on which the plugin package of that
# major depends; a package conflicts with, and replaces, its counterpart of
# the other major (they install the same files), and the plugin package
# conflicts with the other major's platform as well, so that dpkg does not
# even unpack it beside that platform.
set(qt5_platform_package connmgr-standin-platform)
set(qt5_plugin_package connmgr-netsetting-plugin)
set(qt6_platform_package connmgr-standin-platform-qt6)
set(qt6_plugin_package connmgr-netsetting-plugin-qt6)
if(NETSETTING_QT_MAJOR STREQUAL "5")
    set(other_qt_major 6)
else()
    set(other_qt_major 5)
endif()
set(platform_package ${qt${NETSETTING_QT_MAJOR}_platform_package})
set(plugin_package ${qt${NETSETTING_QT_MAJOR}_plugin_package})
set(platform_of_major connmgr-standin-platform-qt${NETSETTING_QT_MAJOR})
set(CPACK_DEBIAN_PLATFORM_PACKAGE_NAME ${platform_package})
set(CPACK_DEBIAN_PLUGIN_PACKAGE_NAME ${plugin_package})
if(NOT platform_package STREQUAL platform_of_major)
    set(CPACK_DEBIAN_PLATFORM_PACKAGE_PROVIDES "${platform_of_major} (= ${PROJECT_VERSION})")
endif()
set(CPACK_DEBIAN_PLATFORM_PACKAGE_CONFLICTS ${qt${other_qt_major}_platform_package})
set(CPACK_DEBIAN_PLATFORM_PACKAGE_REPLACES ${qt${other_qt_major}_platform_package})
set(CPACK_DEBIAN_PLUGIN_PACKAGE_CONFLICTS
    "${qt${other_qt_major}_plugin_package}, ${qt${other_qt_major}_platform_package}")
set(CPACK_DEBIAN_PLUGIN_PACKAGE_REPLACES ${qt${other_qt_major}_plugin_package})
# The host names operators from the provider database.
set(CPACK_DEBIAN_PLATFORM_PACKAGE_DEPENDS "mobile-broadband-provider-info")
set(CPACK_DEBIAN_PLUGIN_PACKAGE_DEPENDS "${platform_of_major} (= ${PROJECT_VERSION})")
# The Chinese texts of the host and the page need a font that has them.
set(CPACK_DEBIAN_PLATFORM_PACKAGE_RECOMMENDS "fonts-wqy-zenhei | fonts-noto-cjk")
# With --device modemmanager the device library drives a real modem through
# the ModemManager service.
set(CPACK_DEBIAN_PLATFORM_PACKAGE_SUGGESTS "modemmanager")
set(CPACK_COMPONENT_PLATFORM_DESCRIPTION
    "Stand-in connection manager platform for mobile-broadband data cards
The host core library, a simulated data card library with card profiles,
stand-ins of the sibling plugins and the connmgr-host application, which
loads the network-settings plugin and shows its Settings page beside a
panel that drives the simulated card. Built with Qt ${NETSETTING_QT_MAJOR}.")
set(CPACK_COMPONENT_PLUGIN_DESCRIPTION
    "Network settings plugin for the connection manager
The Network page of the connection manager's Settings dialog: network
type, band and LTE band, roaming check, auto-dial, operator registration,
CDMA preferred mode and network modes of multi-mode cards, customised by
NetSettingConfig.xml. Built with Qt ${NETSETTING_QT_MAJOR}.")

# Every package carries its copyright file and changelog.
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
# A manual page for each program on the PATH, in the package of the program.
set(manpages_gz)
foreach(page connmgr-host:platform netsetting-config-check:plugin)
    string(REPLACE ":" ";" page ${page})
    list(GET page 0 name)
    list(GET page 1 component)
    set(manpage_gz ${CMAKE_BINARY_DIR}/packaging/${name}.1.gz)
    add_custom_command(OUTPUT ${manpage_gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
        COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/${name}.1 > ${manpage_gz}
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${name}.1 VERBATIM)
    install(FILES ${manpage_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
    list(APPEND manpages_gz ${manpage_gz})
endforeach()
add_custom_target(package_docs ALL DEPENDS ${changelog_gz} ${manpages_gz})
foreach(component platform plugin)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${${component}_package} COMPONENT ${component})
endforeach()

include(CPack)
