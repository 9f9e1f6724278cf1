#pragma once

#include <iosfwd>

#include "arguments.hpp"

namespace tt::cli {

// One line per backup entry on `salida`, newest first, and 0; a missing
// working folder says so on `errores` and returns 1. Every other failure
// throws.
int ComandoListarCopias(const OrdenListarCopias& orden, std::ostream& salida, std::ostream& errores);

// Puts an entry back: "Proceso finalizado" and its summary on `salida`, and 0;
// a missing working folder says so on `errores` and returns 1. Every other
// failure throws.
int ComandoRestaurar(const OrdenRestaurar& orden, std::ostream& salida, std::ostream& errores);

} // namespace tt::cli
