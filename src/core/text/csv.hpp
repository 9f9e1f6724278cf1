#pragma once

// CSV as spreadsheets write it (RFC 4180): a field in double quotes may hold
// the separator, line breaks and quotes, each of these written twice.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "error.hpp"

namespace tt::text {

// A record and the line of the text it starts on (1 for the first).
struct RegistroCsv {
    std::size_t linea = 0;
    std::vector<std::string> campos;
};

// The text breaks the quoting rules at `linea`; what() is the reason alone
// (Spanish), for the caller to place.
class ErrorCsv : public Error {
public:
    ErrorCsv(std::size_t linea, const std::string& motivo) : Error(motivo), linea(linea) {}
    std::size_t linea;
};

// The records of `texto`, `separador` between their fields. "\n" or "\r\n"
// ends a record outside quotes; a blank line is no record. Throws ErrorCsv
// where a quote appears inside a field that does not start with one, where
// anything but the separator or the line's end follows a closing quote, and
// where a quote never closes: guessing there could shift a value into the
// next field.
std::vector<RegistroCsv> LeerCsv(std::string_view texto, char separador);

// `valor` as a field that LeerCsv, and a spreadsheet splitting at any of
// `separadores`, read back whole: in quotes, its quotes doubled, when it holds
// a quote, a line break or one of `separadores`; as it is otherwise.
std::string CampoCsv(std::string_view valor, std::string_view separadores);

// How a message names the separator: "';'", "','", "tabuladores".
std::string NombreSeparador(char separador);

} // namespace tt::text
