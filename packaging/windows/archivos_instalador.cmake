# cmake -DENTREGA=<delivery folder> -DSALIDA=<file.nsh> -P archivos_instalador.cmake
# What the installer installs, as NSIS lines: the delivery folder as it is
# after the build, so a file added to the installation is installed and
# uninstalled without touching the installer's script.
file(GLOB_RECURSE archivos RELATIVE "${ENTREGA}" "${ENTREGA}/*")
file(GLOB_RECURSE todo LIST_DIRECTORIES true RELATIVE "${ENTREGA}" "${ENTREGA}/*")
set(carpetas ${todo})
list(REMOVE_ITEM carpetas ${archivos})
list(SORT archivos)
list(SORT carpetas)
if(NOT archivos)
  message(FATAL_ERROR "La carpeta de la entrega ${ENTREGA} está vacía")
endif()

set(texto "!macro TT_INSTALAR_ENTREGA\n")
# A folder's children sort after it: in reverse, each folder is looked at
# before its parent, and the uninstaller empties children before parents.
set(al_reves ${carpetas})
list(REVERSE al_reves)
foreach(carpeta IN LISTS al_reves)
  string(REPLACE "/" "\\" ruta "${carpeta}")
  string(APPEND texto "  !insertmacro TT_CARPETA \"${ruta}\"\n")
endforeach()
foreach(carpeta IN LISTS carpetas)
  string(REPLACE "/" "\\" ruta "${carpeta}")
  string(APPEND texto "  CreateDirectory \"$INSTDIR\\${ruta}\"\n")
endforeach()
set(bytes 0)
foreach(archivo IN LISTS archivos)
  string(REPLACE "/" "\\" ruta "${archivo}")
  string(APPEND texto "  !insertmacro TT_ARCHIVO \"${ruta}\" \"${archivo}\"\n")
  file(SIZE "${ENTREGA}/${archivo}" tamano)
  math(EXPR bytes "${bytes} + ${tamano}")
endforeach()
string(APPEND texto "!macroend\n")
math(EXPR kb "(${bytes} + 1023) / 1024")
string(APPEND texto "!define TT_TAMANO_KB ${kb}\n")
file(WRITE "${SALIDA}" "${texto}")
