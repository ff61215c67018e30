# The Debian package of Kalimo (CPack): `bash scripts/package.sh`, which builds the payload
# first (it is not part of ALL), then `cpack` in the build folder.
#
#   /usr/bin                      kalimo, kalimo-setup, kalimo-device, kalimo-content
#   /usr/lib/TRIPLET/kalimo       kalimo-setup-windows.so, the windowed installer, and
#                 .../payload     the installer's payload: it holds the handheld's program
#                                 (kalimo.exe), which has no place under /usr/share, and
#                                 the installer copies no link
#   /usr/share/applications, icons/hicolor, metainfo, mime/packages, man/man1, doc/kalimo
include(GNUInstallDirs)
set(KALIMO_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(KALIMO_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/kalimo)

install(TARGETS kalimo kalimo-setup kalimo-device kalimo-content RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kalimo-setup-windows LIBRARY DESTINATION ${KALIMO_MODULE_DIR} NAMELINK_SKIP)

# The payload must have been built (its voices take minutes the first time).
install(CODE "
  if(NOT EXISTS \"${CMAKE_BINARY_DIR}/payload.stamp\")
    message(FATAL_ERROR \"the payload is not built: run cmake --build ${CMAKE_BINARY_DIR} --target payload first (or bash scripts/package.sh)\")
  endif()")
install(DIRECTORY ${CMAKE_BINARY_DIR}/payload/ DESTINATION ${KALIMO_PAYLOAD_DIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN kalimo.exe PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(FILES ${KALIMO_PACKAGING}/com.orvane.Kalimo.desktop ${KALIMO_PACKAGING}/com.orvane.KalimoSetup.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KALIMO_PACKAGING}/icons/com.orvane.Kalimo.svg ${KALIMO_PACKAGING}/icons/com.orvane.KalimoSetup.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KALIMO_PACKAGING}/icons/application-x-kalimo-destination.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(FILES ${KALIMO_PACKAGING}/com.orvane.Kalimo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KALIMO_PACKAGING}/kalimo-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kalimo.xml)
install(FILES ${KALIMO_PACKAGING}/copyright DESTINATION ${KALIMO_DOCDIR})

# Manual pages and the changelog, compressed as Debian wants them (gzip -9n: no name, no time).
set(KALIMO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(KALIMO_COMPRESSED)
foreach(page kalimo kalimo-setup kalimo-device kalimo-content)
  list(APPEND KALIMO_COMPRESSED ${KALIMO_PACKAGING}/man/${page}.1=${KALIMO_PACKAGING_OUT}/${page}.1.gz)
endforeach()
list(APPEND KALIMO_COMPRESSED ${KALIMO_PACKAGING}/changelog=${KALIMO_PACKAGING_OUT}/changelog.gz)
set(KALIMO_COMPRESSED_OUTPUTS)
foreach(pair ${KALIMO_COMPRESSED})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KALIMO_PACKAGING_OUT}
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${source} ${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND KALIMO_COMPRESSED_OUTPUTS ${output})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${KALIMO_COMPRESSED_OUTPUTS})
foreach(page kalimo kalimo-setup kalimo-device kalimo-content)
  install(FILES ${KALIMO_PACKAGING_OUT}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${KALIMO_PACKAGING_OUT}/changelog.gz DESTINATION ${KALIMO_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane <kalimo@orvane.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "travel phrasebook and city guide on an emulated handheld")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kalimo is a phrasebook and city guide in French, English, Italian,
Spanish and Chinese: pick a situation, work through its lines, show the
translation in large type and play it aloud. An address book of the city,
a search, a currency calculator and a date-and-time phrase builder sit
around it.

Kalimo runs in a window that is a handheld's screen, over an emulated
handheld kept in the user's data folder. KalimoSetup installs it there
with its Chinese font and its voices; kalimo-device and kalimo-content
are the tools behind them.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.orvane.com/kalimo)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's window-system plugins, PortAudio (opened at run time, when sound is first played) and
# the PC fonts the handheld's faces map to are not found by dpkg-shlibdeps; the synthesisers
# only serve kalimo-content's build-voices.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libportaudio2, fonts-wine, fonts-liberation, fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "espeak-ng, flite, sox, lame")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
