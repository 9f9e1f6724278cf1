# The Windows build, cross-compiled with MinGW-w64 and run under Wine.
#
# The libraries it links are built here, at configure time, from Debian's own
# sources: libxml2 from Debian's source package of the version the Linux build
# uses, GoogleTest from /usr/src/googletest. They are kept in
# TT_WINDOWS_DEPS_DIR, keyed by version, so later configures reuse them.

set(TT_LIBXML2_DEBIAN_VERSION "2.9.14+dfsg-1.3~deb12u6" CACHE STRING
  "Debian version of the libxml2 source package built for Windows (the Linux build's libxml2-dev)")
set(TT_DEBIAN_MIRROR "http://deb.debian.org/debian" CACHE STRING
  "Debian archive the libxml2 sources come from")
set(TT_DEBIAN_SECURITY_MIRROR "http://deb.debian.org/debian-security" CACHE STRING
  "Debian security archive the libxml2 sources come from")
set(TT_WINDOWS_DEPS_DIR "${CMAKE_BINARY_DIR}/deps" CACHE PATH
  "Where the Windows builds of libxml2 and GoogleTest are made and kept")

# Runs a command, stopping the configure with `what` and the command's own
# output when it fails.
function(tt_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what}\n${out}")
  endif()
endfunction()

# Whether `install` holds a build made by tt_build_dependency with this
# compiler and these options.
function(tt_dependency_built var install)
  set(built_with "")
  if(EXISTS "${install}/built-with.txt")
    file(READ "${install}/built-with.txt" built_with)
  endif()
  if(built_with STREQUAL "${CMAKE_CXX_COMPILER};${ARGN}")
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Configures, builds and installs the CMake project in `source` with this
# build's toolchain, as static Release libraries, and notes how.
function(tt_build_dependency name source build install)
  message(STATUS "Compilando ${name} para Windows en ${build}")
  file(REMOVE_RECURSE "${build}" "${install}")
  tt_run("No se puede configurar ${name} para Windows"
    ${CMAKE_COMMAND} -G "${CMAKE_GENERATOR}" -S "${source}" -B "${build}"
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=${install}
    -DBUILD_SHARED_LIBS=OFF
    ${ARGN})
  tt_run("No se puede compilar ${name} para Windows" ${CMAKE_COMMAND} --build "${build}")
  tt_run("No se puede instalar ${name} para Windows" ${CMAKE_COMMAND} --install "${build}")
  file(WRITE "${install}/built-with.txt" "${CMAKE_CXX_COMPILER};${ARGN}")
endfunction()

# --- libxml2 -----------------------------------------------------------------

# Fetches Debian's source package through apt-get with a sources list and
# lists folder of our own, so the machine's apt configuration is untouched, and
# unpacks it with Debian's patches applied (dpkg-source).
function(tt_fetch_libxml2_source version work unpacked)
  set(apt "${work}/apt")
  file(MAKE_DIRECTORY "${apt}/lists/partial" "${apt}/cache/archives/partial" "${work}/download")
  set(keyring /usr/share/keyrings/debian-archive-keyring.gpg)
  file(WRITE "${apt}/sources.list"
    "deb-src [signed-by=${keyring}] ${TT_DEBIAN_MIRROR} bookworm main\n"
    "deb-src [signed-by=${keyring}] ${TT_DEBIAN_MIRROR} bookworm-updates main\n"
    "deb-src [signed-by=${keyring}] ${TT_DEBIAN_SECURITY_MIRROR} bookworm-security main\n")
  set(apt_options
    -o Dir::Etc::SourceList=${apt}/sources.list
    -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists=${apt}/lists
    -o Dir::Cache=${apt}/cache
    -o APT::Sandbox::User=root)
  string(CONCAT hint "Las fuentes de libxml2 ${version} se toman del archivo de Debian "
    "(${TT_DEBIAN_MIRROR}, ${TT_DEBIAN_SECURITY_MIRROR}). Compruebe la conexión; si Debian ya no sirve "
    "esa versión, ponga en TT_LIBXML2_DEBIAN_VERSION (cmake/WindowsBuild.cmake) la que da "
    "`dpkg-query -W libxml2-dev` tras actualizar libxml2-dev.")
  find_program(TT_APT_GET apt-get)
  find_program(TT_DPKG_SOURCE dpkg-source)
  if(NOT TT_APT_GET OR NOT TT_DPKG_SOURCE)
    message(FATAL_ERROR "La compilación para Windows necesita apt-get y dpkg-source (paquete dpkg-dev) "
      "para obtener las fuentes de libxml2. ${hint}")
  endif()
  message(STATUS "Descargando las fuentes de libxml2 ${version} del archivo de Debian")
  tt_run("No se puede leer el índice de fuentes de Debian. ${hint}"
    ${TT_APT_GET} ${apt_options} -q update)
  execute_process(COMMAND ${TT_APT_GET} ${apt_options} -q source --download-only "libxml2=${version}"
    WORKING_DIRECTORY "${work}/download" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "^[0-9]+:" "" file_version "${version}")
  set(dsc "${work}/download/libxml2_${file_version}.dsc")
  if(NOT result EQUAL 0 OR NOT EXISTS "${dsc}")
    message(FATAL_ERROR "No se pueden obtener las fuentes de libxml2 ${version}. ${hint}\n${out}")
  endif()
  file(REMOVE_RECURSE "${unpacked}")
  tt_run("No se pueden desempaquetar las fuentes de libxml2 ${version} (${dsc})"
    ${TT_DPKG_SOURCE} --no-check -x "${dsc}" "${unpacked}")
endfunction()

# Only what the program uses: no iconv (our Windows-1252 handler stays, and
# ISO-8859-x is built in), no zlib, lzma, HTTP, FTP, catalogs, HTML, schemas,
# readers or writers, no Python, programs or tests. Threads stay on: without
# them threads.c does not build with the posix toolchain.
set(tt_libxml2_off
  ICONV ZLIB LZMA HTTP FTP PYTHON PROGRAMS TESTS C14N CATALOG DEBUG DOCB HTML LEGACY
  MODULES PATTERN READER SCHEMAS SCHEMATRON WRITER XINCLUDE XPTR)
set(tt_libxml2_options "")
foreach(feature IN LISTS tt_libxml2_off)
  list(APPEND tt_libxml2_options -DLIBXML2_WITH_${feature}=OFF)
endforeach()

execute_process(COMMAND dpkg-query -W -f=\${Version} libxml2-dev
  OUTPUT_VARIABLE tt_linux_libxml2 ERROR_QUIET RESULT_VARIABLE tt_dpkg_result)
if(tt_dpkg_result EQUAL 0 AND NOT tt_linux_libxml2 STREQUAL TT_LIBXML2_DEBIAN_VERSION)
  message(WARNING "El programa de Linux usa libxml2 ${tt_linux_libxml2} y el de Windows se compila con "
    "${TT_LIBXML2_DEBIAN_VERSION}: ponga en TT_LIBXML2_DEBIAN_VERSION (cmake/WindowsBuild.cmake) "
    "la misma versión.")
endif()

set(tt_libxml2_dir "${TT_WINDOWS_DEPS_DIR}/libxml2-${TT_LIBXML2_DEBIAN_VERSION}")
set(tt_libxml2_install "${tt_libxml2_dir}/install")
tt_dependency_built(tt_libxml2_built "${tt_libxml2_install}" ${tt_libxml2_options})
if(NOT tt_libxml2_built)
  if(NOT EXISTS "${tt_libxml2_dir}/source/debian/patches/series")
    tt_fetch_libxml2_source("${TT_LIBXML2_DEBIAN_VERSION}" "${tt_libxml2_dir}" "${tt_libxml2_dir}/source")
  endif()
  tt_build_dependency(libxml2 "${tt_libxml2_dir}/source" "${tt_libxml2_dir}/build"
    "${tt_libxml2_install}" ${tt_libxml2_options})
endif()

# Static: LIBXML_STATIC keeps the headers from asking for a DLL's imports; the
# installed xmlversion.h is the one generated for these options.
add_library(LibXml2::LibXml2 STATIC IMPORTED GLOBAL)
set_target_properties(LibXml2::LibXml2 PROPERTIES
  IMPORTED_LOCATION "${tt_libxml2_install}/lib/libxml2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${tt_libxml2_install}/include/libxml2"
  INTERFACE_COMPILE_DEFINITIONS LIBXML_STATIC
  INTERFACE_LINK_LIBRARIES ws2_32)

# --- GoogleTest ----------------------------------------------------------------

if(TT_BUILD_TESTS)
  set(tt_googletest_source /usr/src/googletest)
  if(NOT EXISTS "${tt_googletest_source}/CMakeLists.txt")
    message(FATAL_ERROR "Las pruebas para Windows se compilan con las fuentes de GoogleTest de Debian "
      "(${tt_googletest_source}, paquete googletest), que no están instaladas.")
  endif()
  execute_process(COMMAND dpkg-query -W -f=\${Version} googletest
    OUTPUT_VARIABLE tt_googletest_version ERROR_QUIET)
  if(NOT tt_googletest_version)
    set(tt_googletest_version unknown)
  endif()
  set(tt_googletest_dir "${TT_WINDOWS_DEPS_DIR}/googletest-${tt_googletest_version}")
  set(tt_googletest_install "${tt_googletest_dir}/install")
  set(tt_googletest_options -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON)
  tt_dependency_built(tt_googletest_built "${tt_googletest_install}" ${tt_googletest_options})
  if(NOT tt_googletest_built)
    tt_build_dependency(GoogleTest "${tt_googletest_source}" "${tt_googletest_dir}/build"
      "${tt_googletest_install}" ${tt_googletest_options})
  endif()
  set(GTest_DIR "${tt_googletest_install}/lib/cmake/GTest" CACHE PATH "GoogleTest built for Windows" FORCE)
endif()

# --- SimpleIni -----------------------------------------------------------------

# Header only: the stand-in's launcher reads Horavant.ini with Debian's copy,
# taken alone so that no other host header reaches the Windows compiler.
set(tt_simpleini_header /usr/include/SimpleIni.h)
if(NOT EXISTS "${tt_simpleini_header}")
  message(FATAL_ERROR "horavant-standin necesita ${tt_simpleini_header} (paquete libsimpleini-dev)")
endif()
configure_file("${tt_simpleini_header}" "${TT_WINDOWS_DEPS_DIR}/simpleini/SimpleIni.h" COPYONLY)
# Debian keeps the template's bodies behind SI_IMPLEMENTATION for its shared
# library, which does not exist for Windows: they are compiled in.
add_library(SimpleIni::SimpleIni INTERFACE IMPORTED GLOBAL)
set_target_properties(SimpleIni::SimpleIni PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TT_WINDOWS_DEPS_DIR}/simpleini"
  INTERFACE_COMPILE_DEFINITIONS SI_IMPLEMENTATION)

# --- Running the programs ------------------------------------------------------

# The build runs make-nivelex, and ctest runs the suites, under Wine in a
# prefix of this build's own (scripts/wine-run.sh creates it on first use).
set(TT_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/wine-run.sh;${TT_WINEPREFIX}")
