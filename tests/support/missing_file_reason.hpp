#pragma once

namespace tt::test {

// What a failed open of a file that is not there says: Windows tells a
// missing file from a missing folder, POSIX has one code for both.
#ifdef _WIN32
inline constexpr const char* kArchivoQueNoExiste = "no existe el archivo";
#else
inline constexpr const char* kArchivoQueNoExiste = "no existe el archivo o su carpeta";
#endif

} // namespace tt::test
