#pragma once

// The backup entries: one folder per import under kCarpetaCopias, holding the
// files that import replaced and its report (kInforme). An entry is named by
// the date and time of its import, "aaaa-mm-dd_hh-mm-ss", with "_2", "_3"...
// when two fall in the same second.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "reloj.hpp"

namespace tt::workdir {

inline constexpr std::size_t kCopiasGuardadas = 10;

std::filesystem::path CarpetaCopias(const std::filesystem::path& carpetaTrabajo);

// Whether `nombre` is an entry's name as a run gives it.
bool EsNombreDeCopia(std::string_view nombre);

// Throws tt::Error, ending in `despues`, when kCarpetaCopias is there and is
// not a real folder: a link there could take the old tables anywhere.
void ExigirCarpetaCopiasPropia(const std::filesystem::path& carpetaTrabajo, const std::string& despues);

// The entries' names, oldest first. Other folders there are not entries, nor
// is a link, even one named like an entry: `avisos`, when given, takes a line
// for each such link. Throws tt::Error when kCarpetaCopias is no real folder.
std::vector<std::string> NombresDeCopias(const std::filesystem::path& carpetaTrabajo,
                                         std::vector<std::string>* avisos = nullptr);

// A name for an entry made at `cuando` that no entry has yet.
std::string NombreNuevaCopia(const std::filesystem::path& carpetaTrabajo, const Instante& cuando);

// Removes the oldest entries beyond kCopiasGuardadas, each first moved out of
// sight in one step, so an entry is whole or gone. Returns a warning (Spanish)
// for each one that stays.
std::vector<std::string> PodarCopias(const std::filesystem::path& carpetaTrabajo);

// The report as a file a Windows user opens with a double click: UTF-8 with
// its mark, Windows line endings. Throws tt::Error. Nothing reads it back:
// what programs need of an entry is in its record (registro_copia.hpp).
void EscribirInforme(const std::filesystem::path& carpeta, const std::string& texto);

} // namespace tt::workdir
