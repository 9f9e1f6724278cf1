#pragma once

// What the launcher needs of the system's windows and processes: one body per
// system, picked by CMake (launch_x11.cpp, launch_win32.cpp).

#include <filesystem>
#include <string>

namespace tt::standin {

// Opens a top-level window titled "Horavant", runs `programa` with `accion`
// and the window's handle in hexadecimal digits, and waits for it to end,
// serving the window meanwhile. Returns how the program ended when not with
// code 0, "" otherwise. Throws tt::Error when the window or the program
// cannot be started.
std::string EjecutarEnVentanaPropia(const std::filesystem::path& programa, const std::string& accion);

} // namespace tt::standin
