# What `cmake --install` puts where (any prefix; DESTDIR is honoured): the programs, the default
# data pack (built at build time from the tools and content/), the desktop entries, the icon at
# the usual sizes, the AppStream metainfo, the man pages and the licences.
include(GNUInstallDirs)

# The fuzz build's tools are instrumented and slow, and nothing there installs.
if(KORVANE_FUZZ)
  set(KORVANE_DATA_PACK_DEFAULT OFF)
else()
  set(KORVANE_DATA_PACK_DEFAULT ON)
endif()
option(KORVANE_DATA_PACK "Build the default data pack at build time (needed by the install)"
       ${KORVANE_DATA_PACK_DEFAULT})

set(KORVANE_APP_ID org.korvane.korvane)
set(KORVANE_CONFIG_APP_ID org.korvane.korvane_config)
set(KORVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KORVANE_STAGE_DIR ${PROJECT_BINARY_DIR}/stage)

install(TARGETS korvane korvane-config korvane-mapc korvane-assets korvane-sim
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The default data pack, as scripts/play makes it: the generated files, then the maps, missions
# and briefings compiled from content/. Remade when a tool or a source changes.
if(KORVANE_DATA_PACK)
  set(KORVANE_PACK_DIR ${KORVANE_STAGE_DIR}/pack)
  file(GLOB_RECURSE KORVANE_CONTENT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
  # The sanitizer build's datagen would report fontconfig's own caches as leaks.
  add_custom_command(
      OUTPUT ${KORVANE_STAGE_DIR}/pack.stamp
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${KORVANE_PACK_DIR}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:korvane-datagen> ${KORVANE_PACK_DIR} >/dev/null
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:korvane-mapc> build ${PROJECT_SOURCE_DIR}/content ${KORVANE_PACK_DIR} >/dev/null
      COMMAND ${CMAKE_COMMAND} -E touch ${KORVANE_STAGE_DIR}/pack.stamp
      DEPENDS korvane-datagen korvane-mapc ${KORVANE_CONTENT_FILES}
      COMMENT "Building the default data pack")
  add_custom_target(korvane_data_pack ALL DEPENDS ${KORVANE_STAGE_DIR}/pack.stamp)
  install(DIRECTORY ${KORVANE_PACK_DIR}/data DESTINATION ${CMAKE_INSTALL_DATADIR}/korvane)
endif()

# The icon, drawn by korvane-datagen at each of the usual sizes of the hicolor theme.
set(KORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(KORVANE_ICON_FILES)
foreach(size ${KORVANE_ICON_SIZES})
  set(icon ${KORVANE_STAGE_DIR}/icons/${size}/${KORVANE_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:korvane-datagen> --icon ${size} ${icon}
                     DEPENDS korvane-datagen
                     COMMENT "Drawing the ${size} x ${size} icon")
  list(APPEND KORVANE_ICON_FILES ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages and the changelog are installed compressed, without a time stamp in the gzip header.
set(KORVANE_MAN_PAGES korvane.6 korvane-config.6 korvane-sim.1 korvane-mapc.1 korvane-assets.1)
set(KORVANE_GZIPPED)
foreach(page ${KORVANE_MAN_PAGES})
  set(out ${KORVANE_STAGE_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
                     COMMAND sh -c "mkdir -p '${KORVANE_STAGE_DIR}/man' && gzip -9n -c '${KORVANE_PACKAGING_DIR}/man/${page}' > '${out}'"
                     DEPENDS ${KORVANE_PACKAGING_DIR}/man/${page} VERBATIM)
  list(APPEND KORVANE_GZIPPED ${out})
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
set(changelog ${KORVANE_STAGE_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND sh -c "gzip -9n -c '${KORVANE_PACKAGING_DIR}/changelog' > '${changelog}'"
                   DEPENDS ${KORVANE_PACKAGING_DIR}/changelog VERBATIM)
list(APPEND KORVANE_GZIPPED ${changelog})
add_custom_target(korvane_install_files ALL DEPENDS ${KORVANE_ICON_FILES} ${KORVANE_GZIPPED})

install(FILES ${KORVANE_PACKAGING_DIR}/${KORVANE_APP_ID}.desktop
              ${KORVANE_PACKAGING_DIR}/${KORVANE_CONFIG_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KORVANE_PACKAGING_DIR}/${KORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KORVANE_PACKAGING_DIR}/copyright ${PROJECT_SOURCE_DIR}/DATA-LICENSE.md ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
