# What a school copies into Horavant's folder, made by every build: the
# installation (packaging/CMakeLists.txt says what it holds) in one folder of
# the build, stripped of the debug information the tests' builds keep, and
# that folder as a zip.
set(tt_delivery_name TransTavoraVelmora)
set(tt_delivery_dir "${CMAKE_BINARY_DIR}/${tt_delivery_name}")
set(tt_delivery_zip "${CMAKE_BINARY_DIR}/${tt_delivery_name}-${PROJECT_VERSION}-windows.zip")
set(tt_delivery_programs transtavora)
if(TARGET TransTavoraVelmora)
  list(APPEND tt_delivery_programs TransTavoraVelmora)
endif()

add_custom_command(
  OUTPUT "${tt_delivery_zip}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${tt_delivery_dir}"
  COMMAND ${CMAKE_COMMAND} --install "${CMAKE_BINARY_DIR}" --prefix "${tt_delivery_dir}" --strip
  COMMAND ${CMAKE_COMMAND} -E tar cf "${tt_delivery_zip}" --format=zip -- "${tt_delivery_name}"
  DEPENDS ${tt_delivery_programs} nivelex ayuda "${TT_NIVELEX_DBF}" "${TT_HELP_CHM}"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  COMMENT "Preparing ${tt_delivery_name}/ and its zip"
  VERBATIM)
add_custom_target(delivery ALL DEPENDS "${tt_delivery_zip}")
