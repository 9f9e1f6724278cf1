#pragma once

#include <iosfwd>

#include "arguments.hpp"

namespace tt::cli {

// Tells what the import would do, changing nothing: 0 when it would finish,
// 1 with the reason on `errores` when it would stop.
int ComandoComprobar(const OrdenComprobar& orden, std::ostream& salida, std::ostream& errores);

} // namespace tt::cli
