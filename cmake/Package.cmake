# Installation and the Debian package (cmake --build build --target package).

include(GNUInstallDirs)

install(TARGETS rankha rankha-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/rankha.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/rankha.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The icon in the sizes desktops ask for, rendered from the one drawing.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icon_pngs)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/rankha.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${CMAKE_SOURCE_DIR}/data/rankha.svg -o ${png}
      DEPENDS ${CMAKE_SOURCE_DIR}/data/rankha.svg VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(rankha_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert not found: the package gets the scalable icon only")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rankha)
set(CPACK_PACKAGE_VENDOR "Rankha developers")
set(CPACK_PACKAGE_CONTACT "Rankha developers <rankha@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Point of sale and back office for a small shop")
set(CPACK_PACKAGE_DESCRIPTION
    "Counter sales with slip printer and cash drawer, delivery notes, tax invoices, stock receipts,\n\
registers of products, customers and suppliers, and sales, VAT, stock and profit reports,\n\
in Thai, English and Lao. Runs on an embedded SQLite file or against a PostgreSQL server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link, the Qt plug-ins they load at run time (the platform
# windows, the SQLite driver) and the fonts that show Thai and Lao on screen and in PDF files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6, libqt6printsupport6, libqt6sql6, \
libqt6sql6-sqlite, libqt6serialport6, qt6-qpa-plugins, libsqlite3-0, libsodium23, libzint2.11, \
libstdc++6, libc6, fonts-thai-tlwg, fonts-lao, fontconfig")
# Server mode needs the PostgreSQL driver; a shop on one computer does not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, fonts-noto-core")
include(CPack)

# Builds the package into a folder of its own and checks what it holds.
add_test(NAME package_contents
         COMMAND ${CMAKE_SOURCE_DIR}/tests/package/check-package ${CMAKE_BINARY_DIR})
set_tests_properties(package_contents PROPERTIES TIMEOUT 600)
