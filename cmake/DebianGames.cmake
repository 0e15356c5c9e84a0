# Run by cpack between the install into its staging folder and the packing: Debian keeps the
# programs of a package in the games section in /usr/games.
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${stage}/usr/bin")
  message(FATAL_ERROR "no usr/bin in the staging folder ${stage}")
endif()
file(MAKE_DIRECTORY "${stage}/usr/games")
file(GLOB programs "${stage}/usr/bin/*")
foreach(program ${programs})
  get_filename_component(name "${program}" NAME)
  file(RENAME "${program}" "${stage}/usr/games/${name}")
endforeach()
file(REMOVE_RECURSE "${stage}/usr/bin")
