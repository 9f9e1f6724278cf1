#pragma once

// A backup entry's record (kRegistro): the facts of the run that made the
// entry, for programs, beside the report written for people. One
// "clave=valor" a line under a version line:
//
//   transtavora-copia 1
//   tipo=importacion            (or restauracion)
//   fecha=2026-01-02 10:20:30   (the run's, as its report shows it)
//   archivo=C:\escuela.xml      (an import: the file it read)
//   copia=2026-01-01_09-00-00   (a restore: the entry it put back)
//   filas.PROFT=2               (rows per table, one line each)
//
// A value's control characters and '%' are written as %XX, so that any name
// fits on its line. A reader ignores keys it does not know, so a later
// version may add some without changing the version line.
//
// The entry lies in a shared folder: a record is read as data, never
// trusted. Reading checks the shape only; each value is checked by the
// functions below when it is used.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reloj.hpp"

namespace tt::workdir {

enum class TipoDeCopia { Importacion, Restauracion };

struct RegistroCopia {
    TipoDeCopia tipo = TipoDeCopia::Importacion;
    FechaHora fecha;
    std::string archivo;         // an import's file, as its report names it (UTF-8)
    std::string copiaRestaurada; // a restore's entry
    std::vector<std::pair<std::string, std::size_t>> filasPorTabla; // table name without ".DBF"
};

// The most a record can hold: a dozen short lines.
inline constexpr std::size_t kMaximoRegistro = 16 * 1024;

std::string TextoRegistro(const RegistroCopia& registro);

// Writes the record into the entry (or entry-to-be) `carpeta` and flushes it
// to the disk. Throws tt::Error.
void EscribirRegistro(const std::filesystem::path& carpeta, const RegistroCopia& registro);

// The values of a record's text, by key; nullopt when it has not a record's
// shape (another version line, a line without '=', a key given twice, a
// control character, a broken %XX), and then `motivo` says why (Spanish).
std::optional<std::map<std::string, std::string>> LeerTextoRegistro(std::string_view texto,
                                                                    std::string* motivo = nullptr);

struct RegistroEncontrado {
    bool existe = false;  // false: the entry has none (an earlier version made it)
    std::string problema; // it is there but cannot be read: why (Spanish)
    std::map<std::string, std::string> valores;
};

// The record of the entry `carpeta`, read without following a link and
// without waiting on anything but a regular file, at most kMaximoRegistro.
RegistroEncontrado LeerRegistro(const std::filesystem::path& carpeta);

// The values checked, each nullopt when it is not what a run writes.
std::optional<TipoDeCopia> TipoDeRegistro(std::string_view valor);
std::optional<FechaHora> FechaDeRegistro(std::string_view valor);
std::optional<std::size_t> FilasDeRegistro(std::string_view valor);

// The key under which a record keeps the rows of `tabla` ("PROFT").
std::string ClaveFilas(std::string_view tabla);

} // namespace tt::workdir
