#pragma once

// The moves a journal names, made from wherever a run left them: each step is
// skipped when it is done already, so a run that dies half-way through, and
// the next one that takes over, never lose a file.
//
// Completing: the old files go into the journal's second folder, the new ones
// into the working folder, and that folder becomes a backup entry. Undoing
// does the reverse. Both flush each folder they changed before returning.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "workdir/diario.hpp"

namespace tt::workdir {

// Both return how many moves they made (0: everything was in place) and throw
// tt::Error, naming the file, at the first move that fails.
std::size_t Completar(const std::filesystem::path& carpeta, const Diario& diario);
std::size_t Deshacer(const std::filesystem::path& carpeta, const Diario& diario);

// The files of the working folder that going on in `sentido` would move away.
std::vector<std::filesystem::path> PorApartar(const std::filesystem::path& carpeta, const Diario& diario,
                                              Sentido sentido);

// Throws tt::Error, ending in `despues`, when another program holds one of
// `archivos`: nothing may move while Horavant has a table open.
void ExigirLibres(const std::vector<std::filesystem::path>& archivos, const std::string& despues);

} // namespace tt::workdir
