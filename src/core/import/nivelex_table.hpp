#pragma once

// NIVELEX.DBF, the course-level lookup table beside the program, and its
// plain-text form: a ';'-separated CSV in UTF-8 with the header line
// X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO, which a school can read and fix.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tt::importer {

inline constexpr const char* kCabeceraNivelex = "X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO";

struct FilaNivelex {
    std::int32_t oferta = 0; // X_OFERTAMATRIG
    std::string nivel;       // NIVEL_ABREV, Windows-1252
    std::string estudio;     // ESTUDIO, Windows-1252
};

// The rows of the CSV file `csv` (a byte order mark, "\r\n" line ends and
// blank lines allowed). Throws tt::Error naming the file and the line at the
// first doubtful one: another header, not three fields, a key that is no
// 32-bit whole number or comes twice, a value CURSOST would cut or that
// Windows-1252 cannot hold.
std::vector<FilaNivelex> LeerCsvNivelex(const std::filesystem::path& csv);

// Writes the table `destino` with these rows: built beside it and renamed
// into place, so that on any failure the table there stays as it was.
// Throws tt::Error naming the file and the reason.
void EscribirNivelex(const std::vector<FilaNivelex>& filas, const std::filesystem::path& destino);

// The table `tabla` as the CSV text LeerCsvNivelex reads (header first, "\n"
// line ends). Throws tt::Error when a value holds ';' or a line break, which
// the CSV could not carry.
std::string NivelexComoCsv(const std::filesystem::path& tabla);

} // namespace tt::importer
