#pragma once

#include <string>
#include <vector>

#include "app/logic/ejecutores.hpp"

namespace tt::app::win32 {

// The whole program from its arguments (UTF-8, without the program's name)
// to the end of the message loop, with the given runs; returns the exit code.
int EjecutarPrograma(std::vector<std::string> argumentos, Ejecutores& ejecutores);

} // namespace tt::app::win32
