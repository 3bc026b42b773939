# The Debian package: the station, its kiosk session, an example configuration and the package's papers.
# tools/pacote.sh builds it into build-pacote/ with CPack.
include(GNUInstallDirs)

set(VITRIX_PACOTE ${CMAKE_CURRENT_SOURCE_DIR}/pacote)
# Packaging needs only the station built, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(VITRIX_DOC ${CMAKE_INSTALL_DATADIR}/doc/vitrix)

# project(VERSION) is the one version number: the package and the manual page take it, and the changelog's
# first entry must name it.
file(STRINGS ${VITRIX_PACOTE}/changelog VITRIX_CHANGELOG_TOPO LIMIT_COUNT 1)
if(NOT VITRIX_CHANGELOG_TOPO MATCHES "^vitrix \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "pacote/changelog should start with an entry for version ${PROJECT_VERSION}")
endif()

# Debian wants the changelog and the manual page compressed at most, without a time stamp.
function(vitrix_gzip origem destino)
    add_custom_command(OUTPUT ${destino} COMMAND gzip -9nc ${origem} > ${destino} DEPENDS ${origem} VERBATIM)
endfunction()
vitrix_gzip(${VITRIX_PACOTE}/changelog ${CMAKE_CURRENT_BINARY_DIR}/pacote/changelog.gz)
configure_file(${VITRIX_PACOTE}/vitrix.1.in ${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix.1 @ONLY)
vitrix_gzip(${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix.1 ${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix.1.gz)
configure_file(${VITRIX_PACOTE}/vitrix-tela.8.in ${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix-tela.8 @ONLY)
vitrix_gzip(${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix-tela.8 ${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix-tela.8.gz)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/pacote)
add_custom_target(vitrix_papeis ALL
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/pacote/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix.1.gz
    ${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix-tela.8.gz)

# The kiosk session's compositor, started by vitrix-sessao, and the station's restart loop that it runs.
install(PROGRAMS ${VITRIX_PACOTE}/vitrix-compositor ${CMAKE_CURRENT_SOURCE_DIR}/quiosque/vitrix-repetidor
    DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vitrix)
install(FILES ${VITRIX_PACOTE}/quiosque.sway DESTINATION ${CMAKE_INSTALL_DATADIR}/vitrix)
# The screen off in the store's closed hours; the hours' check that the kiosk's scripts share.
install(PROGRAMS ${VITRIX_PACOTE}/vitrix-repouso DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vitrix)
install(FILES ${VITRIX_PACOTE}/horario.sh DESTINATION ${CMAKE_INSTALL_DATADIR}/vitrix)
# The kiosk's screen as a PNG, for IT over SSH (root).
install(PROGRAMS ${VITRIX_PACOTE}/vitrix-tela DESTINATION ${CMAKE_INSTALL_SBINDIR})
install(FILES ${VITRIX_PACOTE}/vitrix-quiosque.service DESTINATION lib/systemd/system)
# The station's updates from its ring: the updater, its hourly timer, its commented settings, and the line
# that keeps unattended-upgrades off the station's own package.
install(PROGRAMS ${VITRIX_PACOTE}/vitrix-atualizar DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vitrix)
install(FILES ${VITRIX_PACOTE}/vitrix-atualizacao.service ${VITRIX_PACOTE}/vitrix-atualizacao.timer
    DESTINATION lib/systemd/system)
install(FILES ${VITRIX_PACOTE}/atualizacao.conf DESTINATION /etc/vitrix)
install(FILES ${VITRIX_PACOTE}/51vitrix DESTINATION /etc/apt/apt.conf.d)
# The machine's own settings of the session (screen, keyboard), with a commented example.
install(FILES ${VITRIX_PACOTE}/quiosque.d/exemplo.conf DESTINATION /etc/vitrix/quiosque.d)
install(FILES ${VITRIX_PACOTE}/copyright ${VITRIX_PACOTE}/velmor.ini README.md docs/CONFIGURACAO.md
    docs/QUIOSQUE.md docs/MONITORAMENTO.md docs/alertas-vitrix.yml docs/ATUALIZACAO.md
    ${CMAKE_CURRENT_BINARY_DIR}/pacote/changelog.gz
    DESTINATION ${VITRIX_DOC})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pacote/vitrix-tela.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vitrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vitrix developers <vitrix@vitrix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-service price-check station")
set(CPACK_PACKAGE_DESCRIPTION "A customer scans a product and the station shows its description and
price in large type, looked up in the store's SQL Server database, with a
list and a running total that clear after an idle time.
.
The package holds a kiosk session, vitrix-quiosque.service (installed, not
enabled), that runs the station alone on tty1 under the sway compositor as
the system user vitrix, and starts it again whenever it ends.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross-built package is for the station's architecture, under Debian's name for it, with its dependencies
# computed for that architecture.
if(CMAKE_CROSSCOMPILING)
    if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
        message(FATAL_ERROR "The Debian package is cross-built only for aarch64, not ${CMAKE_SYSTEM_PROCESSOR}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/PacoteCruzado.cmake)
endif()
# What the station loads at run time without linking it: the database and image plug-ins, the ODBC driver
# for SQL Server, Qt's Wayland platform, the fonts, and the kiosk's compositor.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, libqt6sql6-odbc, libqt6sql6-sqlite, tdsodbc, \
unixodbc, qt6-image-formats-plugins, qt6-wayland, fonts-dejavu-core, sway")
# Speech (Voz=1): the synthesiser, its voices and a sound server for the kiosk user; the keyboard layout
# that the session reads from /etc/default/keyboard; the screen off in closed hours (swayidle) and taken over
# SSH (grim, vitrix-tela); a copy of the installed version made again for a rollback when neither apt's
# cache nor the repository has one (dpkg-repack).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libespeak-ng1, espeak-ng-data, pipewire-pulse | pulseaudio, \
keyboard-configuration, swayidle, grim, dpkg-repack")
# The X11 session for machines where Wayland does not run; the exporter that reads the health file and the
# kiosk unit's state for a chain's monitoring (docs/MONITORAMENTO.md).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xinit, xserver-xorg, prometheus-node-exporter")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${VITRIX_PACOTE}/postinst ${VITRIX_PACOTE}/prerm ${VITRIX_PACOTE}/postrm
    ${VITRIX_PACOTE}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
