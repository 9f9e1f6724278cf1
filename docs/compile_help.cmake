# Compiles the help into VELMORA.chm and lays its pages out for browsers.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCHMCMD=... -DUNSHARE=... -DICONV=...
#         -DCHM=.../VELMORA.chm -DHTML_DIR=.../ayuda -P compile_help.cmake
#
# chmcmd 3.2.2 records the target of every [ALIAS] as the project folder's
# absolute path followed by the page, so HH_HELP_CONTEXT would look for
# "::/home/.../ventana.html" inside the file. Run with the project folder as
# the root directory (a chroot inside a user and mount namespace), that path
# becomes "/ventana.html", which is where the page is.

foreach(variable SOURCE_DIR WORK_DIR CHMCMD UNSHARE ICONV CHM HTML_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "compile_help.cmake: falta ${variable}")
  endif()
endforeach()

set(root ${WORK_DIR}/raiz)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root})

# Pages, style sheet and pictures, keeping their folders.
file(GLOB help_files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/*.html ${SOURCE_DIR}/*.css ${SOURCE_DIR}/imagenes/*.png)
function(copy_help_files destination)
  foreach(file ${help_files} ${ARGN})
    get_filename_component(folder ${file} DIRECTORY)
    file(COPY ${SOURCE_DIR}/${file} DESTINATION ${destination}/${folder})
  endforeach()
endfunction()
copy_help_files(${root} VELMORA.hhp)

# The contents and the index are read by the help viewer in the code page of
# the help's language (0xC0A, Spanish: Windows-1252), not as UTF-8.
foreach(sitemap contenido.hhc indice.hhk)
  execute_process(
    COMMAND ${ICONV} -f UTF-8 -t WINDOWS-1252 -o ${root}/${sitemap} ${SOURCE_DIR}/${sitemap}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "No se puede pasar ${sitemap} a Windows-1252: ${status}")
  endif()
endforeach()

file(REAL_PATH ${CHMCMD} chmcmd_program)
# The system folders chmcmd needs, visible again inside the new root:
# symbolic links (a merged /usr) are copied, real folders bound.
set(inside [=[
set -e
root=$1
shift
for folder in /usr /lib /lib64 /lib32 /libx32; do
  [ -e "$folder" ] || continue
  if [ -L "$folder" ]; then
    ln -s "$(readlink "$folder")" "$root$folder"
  else
    mkdir -p "$root$folder"
    mount --rbind "$folder" "$root$folder"
  fi
done
exec chroot "$root" "$@"
]=])
execute_process(
  COMMAND ${UNSHARE} --user --map-root-user --mount
          sh -c "${inside}" compile_help ${root} ${chmcmd_program} /VELMORA.hhp
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
# chmcmd ends with 0 even when a page links to a file it cannot find; its
# warnings are such faults.
string(REGEX MATCHALL "(Error|Warning):[^\n]*" faults "${output}")
if(NOT status EQUAL 0 OR faults OR NOT EXISTS ${root}/VELMORA.chm)
  message(FATAL_ERROR "No se ha podido compilar la ayuda con ${CHMCMD} "
                      "(en una raíz propia, con ${UNSHARE}: hacen falta los espacios de "
                      "nombres de usuario):\n${output}${errors}")
endif()

file(COPY_FILE ${root}/VELMORA.chm ${CHM})

# The same pages for a browser, where no .chm viewer is installed.
file(REMOVE_RECURSE ${HTML_DIR})
copy_help_files(${HTML_DIR})
