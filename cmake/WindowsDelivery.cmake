# What a school copies into Horavant's folder: the programs and NIVELEX.DBF,
# together in one folder of the build, and that folder as a zip.
set(tt_delivery_name TransTavoraVelmora)
set(tt_delivery_dir "${CMAKE_BINARY_DIR}/${tt_delivery_name}")
set(tt_delivery_zip "${CMAKE_BINARY_DIR}/${tt_delivery_name}-${PROJECT_VERSION}-windows.zip")
# TransTavoraVelmora joins transtavora once the Win32 window is built.
set(tt_delivery_programs transtavora)
set(tt_delivery_files "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/NIVELEX.DBF")
set(tt_delivery_strip "")
foreach(program IN LISTS tt_delivery_programs)
  list(APPEND tt_delivery_files "$<TARGET_FILE:${program}>")
  # Shipped without the debug information the tests' builds keep.
  list(APPEND tt_delivery_strip COMMAND ${CMAKE_STRIP} --strip-debug
    "${tt_delivery_dir}/$<TARGET_FILE_NAME:${program}>")
endforeach()

add_custom_command(
  OUTPUT "${tt_delivery_zip}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${tt_delivery_dir}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${tt_delivery_dir}"
  COMMAND ${CMAKE_COMMAND} -E copy ${tt_delivery_files} "${tt_delivery_dir}"
  ${tt_delivery_strip}
  COMMAND ${CMAKE_COMMAND} -E tar cf "${tt_delivery_zip}" --format=zip -- "${tt_delivery_name}"
  DEPENDS ${tt_delivery_files} nivelex
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  COMMENT "Preparing ${tt_delivery_name}/ and its zip"
  VERBATIM)
add_custom_target(delivery ALL DEPENDS "${tt_delivery_zip}")
