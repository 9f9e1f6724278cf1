# The Windows programs' resources: the application icon, made at build time
# from packaging/linux/transtavora.svg, and a version resource from the one
# version in project(VERSION).
enable_language(RC)

find_program(TT_RSVG_CONVERT rsvg-convert)
find_program(TT_ICOTOOL icotool)
if(NOT TT_RSVG_CONVERT OR NOT TT_ICOTOOL)
  message(FATAL_ERROR "El icono de los programas para Windows se hace con rsvg-convert (paquete "
                      "librsvg2-bin) e icotool (paquete icoutils); scripts/bootstrap.sh los instala")
endif()

set(tt_icon_svg ${PROJECT_SOURCE_DIR}/packaging/linux/transtavora.svg)
set(tt_icon ${CMAKE_BINARY_DIR}/generated/transtavora.ico)
set(tt_icon_sizes 16 24 32 48 256)
set(tt_icon_pngs)
set(tt_icon_commands)
foreach(size IN LISTS tt_icon_sizes)
  set(png ${CMAKE_BINARY_DIR}/generated/icono/transtavora-${size}.png)
  list(APPEND tt_icon_pngs ${png})
  list(APPEND tt_icon_commands COMMAND ${TT_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${tt_icon_svg})
endforeach()
add_custom_command(
  OUTPUT ${tt_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/icono
  ${tt_icon_commands}
  COMMAND ${TT_ICOTOOL} --create --output=${tt_icon} ${tt_icon_pngs}
  DEPENDS ${tt_icon_svg}
  COMMENT "Making transtavora.ico from transtavora.svg"
  VERBATIM)
add_custom_target(tt_icon DEPENDS ${tt_icon})

# tt_windows_resources(<target> <description> [MANIFEST <file>]): the icon and
# the version resource, with `description` (Spanish) as the file's
# description, and the manifest when given.
function(tt_windows_resources target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "MANIFEST" "")
  set(tt_name ${target})
  set(tt_description ${description})
  set(tt_manifest_line "")
  if(arg_MANIFEST)
    # CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST
    set(tt_manifest_line "1 24 \"${arg_MANIFEST}\"")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/generated/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${tt_icon};${arg_MANIFEST}")
  target_link_libraries(${target} PRIVATE tt_version)
  add_dependencies(${target} tt_icon)
endfunction()
