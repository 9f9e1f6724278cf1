#pragma once

// NIVELEX.DBF, the course-level lookup table beside the program, and its
// plain-text form: a ';'-separated CSV in UTF-8 with the header line
// X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO, which a school can read and fix, in a
// text editor or a spreadsheet.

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

// The rows of the CSV file `csv`, quoted as spreadsheets quote (RFC 4180),
// with ';', ',' or tabs between the fields, as its header line is written (a
// byte order mark, "\r\n" line ends and blank lines allowed). Throws
// tt::Error naming the file and the line at the first doubtful one: another
// header, quotes that break the rules, not three fields, a key that is no
// 32-bit whole number or comes twice, a value CURSOST would cut or that
// Windows-1252 cannot hold.
std::vector<FilaNivelex> LeerCsvNivelex(const std::filesystem::path& csv);

// Writes the table `destino` with these rows: built beside it and renamed
// into place, so that on any failure the table there stays as it was.
// Throws tt::Error naming the file and the reason.
void EscribirNivelex(const std::vector<FilaNivelex>& filas, const std::filesystem::path& destino);

// The table `tabla` as the CSV text LeerCsvNivelex reads (header first, ';'
// between fields, "\n" line ends); a value holding a separator, a quote or a
// line break goes in quotes.
std::string NivelexComoCsv(const std::filesystem::path& tabla);

} // namespace tt::importer
