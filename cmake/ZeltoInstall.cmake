# Installation into a prefix (cmake --install) and the Debian package (cpack -G DEB, or the
# build's `package` target).
#
#   bin/zelto, bin/pirko, bin/zeltoctl, bin/zelto-sync (started by "zeltoctl sync")
#   lib/systemd/user/zelto-sync.service, .timer  a sync every 15 minutes, for those who enable it
#   lib/zelto/modules/libzelto_sound.so, libzelto_print.so   loaded at the first sound or print
#   lib/zelto/zeltoctl-ical                   zeltoctl export and import (zeltoctl starts it)
#   lib/zelto/zeltoctl-edit                   zeltoctl add, edit, delete and show (zeltoctl starts it)
#   share/zelto/Sounds, share/zelto/Help      copied into a user's program folder at first start
#   share/applications/zelto.desktop, pirko.desktop
#   share/metainfo/org.zelto.vessamo.metainfo.xml
#   share/icons/hicolor/...                   zelto and pirko (apps), pirko-tray (status)
#   share/man/man1/zelto.1.gz, pirko.1.gz, zeltoctl.1.gz
#   share/doc/zelto/copyright, changelog.gz, README.md
#   share/lintian/overrides/zelto             what lintian reports on purpose, and why
include(GNUInstallDirs)

set(ZELTO_RES ${CMAKE_SOURCE_DIR}/resources)
set(ZELTO_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zelto)

install(TARGETS zelto pirko zeltoctl zelto-sync RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound and print modules, loaded by the programs at their first sound or print; the programs look
# for them at ZELTO_MODULE_RELDIR from their own folder (platform/CMakeLists.txt).
install(TARGETS zelto_sound zelto_print LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelto/modules)
# zeltoctl's export and import (libical, libdbus): zeltoctl finds it at ZELTO_HELPER_RELDIR (tools/).
install(TARGETS zeltoctl-ical zeltoctl-edit RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelto)
# A stripping install (the package) also drops the compiler's .comment notes, as Debian's tools do.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(exe zelto pirko zeltoctl zelto-sync)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${exe}\")
      endforeach()
      foreach(helper zeltoctl-ical zeltoctl-edit)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/zelto/\${helper}\")
      endforeach()
      foreach(module libzelto_sound.so libzelto_print.so)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/zelto/modules/\${module}\")
      endforeach()
    endif()")
endif()

# The timer is never enabled by the package: "systemctl --user enable --now zelto-sync.timer".
set(ZELTO_SYNC_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
configure_file(${ZELTO_RES}/systemd/zelto-sync.service.in ${CMAKE_BINARY_DIR}/packaging/zelto-sync.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zelto-sync.service ${ZELTO_RES}/systemd/zelto-sync.timer
  DESTINATION lib/systemd/user)

# FindProgramFolder looks for <exeDir>/../share/zelto/ when it creates a user's program folder.
install(DIRECTORY ${ZELTO_RES}/Sounds ${ZELTO_RES}/Help DESTINATION ${CMAKE_INSTALL_DATADIR}/zelto)

install(FILES ${ZELTO_RES}/desktop/zelto.desktop ${ZELTO_RES}/desktop/pirko.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZELTO_RES}/desktop/org.zelto.vessamo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(DIRECTORY ${ZELTO_RES}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  FILES_MATCHING PATTERN "*.png")
install(FILES ${ZELTO_RES}/icons/zelto.svg ${ZELTO_RES}/icons/pirko.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ZELTO_RES}/icons/pirko-tray.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/status)

# Manual pages and the changelog go compressed, without a time stamp, so the package is reproducible.
set(ZELTO_GZIPPED)
function(zelto_gzip src out)
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${src} ${out}
    DEPENDS ${src} VERBATIM)
  set(ZELTO_GZIPPED ${ZELTO_GZIPPED} ${out} PARENT_SCOPE)
endfunction()
set(ZELTO_PACK_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ZELTO_PACK_DIR})
foreach(page zelto pirko zeltoctl)
  zelto_gzip(${CMAKE_SOURCE_DIR}/man/${page}.1 ${ZELTO_PACK_DIR}/${page}.1.gz)
  install(FILES ${ZELTO_PACK_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# Who the package names as its maintainer, in the control file and the changelog.
set(ZELTO_PACKAGE_MAINTAINER "The Zelto developers <zelto@example.org>"
  CACHE STRING "Maintainer of the Debian package: Name <address>")
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${ZELTO_PACK_DIR}/changelog @ONLY)
zelto_gzip(${ZELTO_PACK_DIR}/changelog ${ZELTO_PACK_DIR}/changelog.gz)
add_custom_target(zelto_install_docs ALL DEPENDS ${ZELTO_GZIPPED})
install(FILES ${ZELTO_PACK_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
  ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${ZELTO_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zelto)

# The install test: installs this build into a temporary prefix and runs the installed programs as a
# user would, without ZELTO_HOME, on a temporary home folder.
add_test(NAME install_tree
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_tree PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS install TIMEOUT 180)

# The Debian package. Shared libraries are found by dpkg-shlibdeps; what Qt loads as plug-ins at run
# time (the X11 platform, SVG images) is declared by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zelto developers")
set(CPACK_PACKAGE_CONTACT "${ZELTO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal event keeper with a daily notifier")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vessamo keeps dated events: once, weekly, monthly, annually or on a period
of your own, with days of advance notice, times of day, alarms, programs to
start and sounds.

Zelto Me, the StartUp Module, shows the events of the day and those whose
notice has begun, then waits in the system tray and rings the alarms.

The events file is compatible with the files of the Windows programs this
package re-creates. zeltoctl lists and checks the events without a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-wayland: the programs run natively in a Wayland session without XWayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "pulseaudio | pipewire-pulse, dbus-user-session | dbus-x11, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Directories of the base system stay owned by it.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
