#pragma once

// One program run in a process of its own, measured from outside the same
// way for ours and for xmllint: wall time of the whole process and its peak
// memory.

#include <string>
#include <vector>

namespace tt::bench {

struct Medida {
    bool arrancado = false; // false: the program could not be started (not installed, say)
    int codigo = -1;        // its exit code
    double segundos = 0;
    double megasPico = 0;   // peak resident set (POSIX) or working set (Windows)
};

// Runs `orden` (the program, then its arguments) and waits for it. Its
// standard output goes to ours, or nowhere when `callado`.
Medida Ejecutar(const std::vector<std::string>& orden, bool callado);

} // namespace tt::bench
