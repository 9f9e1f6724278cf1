#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tt::cli {

// What a run says about the working folder besides its own result (an
// interrupted import it completed, a leftover it could not remove) goes to
// stderr, one line each, so that stdout keeps the shape scripts read.
inline void EscribirAvisosCarpeta(const std::vector<std::string>& avisos, std::ostream& errores) {
    for (const auto& aviso : avisos) errores << aviso << "\n";
}

} // namespace tt::cli
