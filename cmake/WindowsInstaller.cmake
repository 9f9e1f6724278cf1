# The installer a school runs: the delivery folder (WindowsDelivery.cmake) into
# Horavant's folder, made with NSIS's makensis from
# packaging/windows/instalador.nsi.in. Part of every Windows build, like the
# delivery folder and its zip, so that what the tests install is what was
# just built.
find_program(TT_MAKENSIS makensis)
if(NOT TT_MAKENSIS)
  message(FATAL_ERROR "El instalador para Windows se hace con makensis (paquete nsis), que no está "
                      "instalado; scripts/bootstrap.sh lo instala")
endif()

set(tt_installer_name ${tt_delivery_name}-${PROJECT_VERSION}-instalador.exe)
set(tt_installer ${CMAKE_BINARY_DIR}/${tt_installer_name})
set(tt_installer_dir ${CMAKE_BINARY_DIR}/generated/instalador)
set(tt_installer_files ${tt_installer_dir}/archivos.nsh)
set(tt_installer_script ${tt_installer_dir}/instalador.nsi)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/instalador.nsi.in ${tt_installer_script} @ONLY)

set(tt_installer_lister ${PROJECT_SOURCE_DIR}/packaging/windows/archivos_instalador.cmake)
add_custom_command(
  OUTPUT "${tt_installer}"
  COMMAND ${CMAKE_COMMAND} -DENTREGA=${tt_delivery_dir} -DSALIDA=${tt_installer_files}
          -P ${tt_installer_lister}
  COMMAND ${TT_MAKENSIS} -V2 -INPUTCHARSET UTF8 -WX ${tt_installer_script}
  DEPENDS "${tt_delivery_zip}" ${tt_installer_script} ${tt_installer_lister} ${tt_icon}
  COMMENT "Making ${tt_installer_name} with makensis"
  VERBATIM)
add_custom_target(instalador ALL DEPENDS "${tt_installer}")

# Its test needs the names above, so it is added here rather than with the
# other tests.
if(TT_BUILD_TESTS)
  add_subdirectory(tests/instalador)
endif()
