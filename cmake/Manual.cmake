# The hand book: the Markdown pages of docs/manual copied to build/manual, the window pictures
# made by rankha-manual-pictures (offscreen, a demonstration shop), the PDF books, and their
# installation under share/rankha/manual.

add_executable(rankha-manual-pictures ${CMAKE_SOURCE_DIR}/tools/manual-pictures/main.cpp)
target_link_libraries(rankha-manual-pictures PRIVATE rankha_ui Qt6::Test)
add_executable(rankha-manual-pdf ${CMAKE_SOURCE_DIR}/tools/manual-pdf/main.cpp)
target_link_libraries(rankha-manual-pdf PRIVATE rankha_ui)

set(manual_src ${CMAKE_SOURCE_DIR}/docs/manual)
set(manual_out ${CMAKE_BINARY_DIR}/manual)
file(GLOB_RECURSE manual_pages CONFIGURE_DEPENDS ${manual_src}/*.md)

# The pages: the folder is made afresh so that a page removed from the sources goes too.
add_custom_command(OUTPUT ${manual_out}/pages.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${manual_out}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${manual_src} ${manual_out}
  COMMAND ${CMAKE_COMMAND} -E touch ${manual_out}/pages.stamp
  DEPENDS ${manual_pages}
  COMMENT "Copying the manual's pages" VERBATIM)

# The pictures of every window, in each language.
add_custom_command(OUTPUT ${manual_out}/pictures.stamp
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:rankha-manual-pictures> ${manual_out}
          > ${CMAKE_BINARY_DIR}/manual-pictures.log
  COMMAND ${CMAKE_COMMAND} -E touch ${manual_out}/pictures.stamp
  DEPENDS rankha-manual-pictures ${manual_out}/pages.stamp
  COMMENT "Making the manual's window pictures" VERBATIM)

# The printed books: Thai (also read on Lao screens) and English.
add_custom_command(OUTPUT ${manual_out}/book_vorlak10.pdf ${manual_out}/book_vorlak10_en.pdf
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:rankha-manual-pdf> ${manual_out} th ${manual_out}/book_vorlak10.pdf
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:rankha-manual-pdf> ${manual_out} en ${manual_out}/book_vorlak10_en.pdf
  DEPENDS rankha-manual-pdf ${manual_out}/pictures.stamp
  COMMENT "Printing the manual to PDF" VERBATIM)

add_custom_target(rankha_manual ALL
  DEPENDS ${manual_out}/pictures.stamp ${manual_out}/book_vorlak10.pdf ${manual_out}/book_vorlak10_en.pdf)

install(DIRECTORY ${manual_out}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rankha/manual
        PATTERN "*.stamp" EXCLUDE)

# The check reads the manual the build made.
add_dependencies(tst_helplinks rankha_manual)
