#pragma once

#include <iosfwd>

#include "arguments.hpp"

namespace tt::cli {

// Prints NIVELEX.DBF as CSV on `salida`, or, with --desde, rebuilds it from
// that CSV and prints "Proceso finalizado" with what it wrote. A missing
// table prints the import's message on `errores` and returns 1; every other
// failure throws.
int ComandoNivelex(const OrdenNivelex& orden, std::ostream& salida, std::ostream& errores);

} // namespace tt::cli
