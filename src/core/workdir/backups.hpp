#pragma once

// The backup entries: one folder per import under kCarpetaCopias, holding the
// files that import replaced and its report (kInforme). An entry is named by
// the date and time of its import, "aaaa-mm-dd_hh-mm-ss", with "_2", "_3"...
// when two fall in the same second.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "clock.hpp"

namespace tt::workdir {

inline constexpr std::size_t kCopiasGuardadas = 10;

std::filesystem::path CarpetaCopias(const std::filesystem::path& carpetaTrabajo);

// The entries' names, oldest first. Other folders there are not entries.
std::vector<std::string> NombresDeCopias(const std::filesystem::path& carpetaTrabajo);

// A name for an entry made at `cuando` that no entry has yet.
std::string NombreNuevaCopia(const std::filesystem::path& carpetaTrabajo, const Instante& cuando);

// Removes the oldest entries beyond kCopiasGuardadas, each first moved out of
// sight in one step, so an entry is whole or gone. Returns a warning (Spanish)
// for each one that stays.
std::vector<std::string> PodarCopias(const std::filesystem::path& carpetaTrabajo);

// The report as a file a Windows user opens with a double click: UTF-8 with
// its mark, Windows line endings. Throws tt::Error.
void EscribirInforme(const std::filesystem::path& carpeta, const std::string& texto);
// The text of an entry's report as it was given to EscribirInforme; empty
// when the entry has none.
std::string LeerInforme(const std::filesystem::path& carpeta);

} // namespace tt::workdir
