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
struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> fields;
};

// The text breaks the quoting rules at `line`; what() is the reason alone
// (Spanish), for the caller to place.
class CsvError : public Error {
public:
    CsvError(std::size_t line, const std::string& reason) : Error(reason), line(line) {}
    std::size_t line;
};

// The records of `input`, `separator` between their fields. "\n" or "\r\n"
// ends a record outside quotes; a blank line is no record. Throws CsvError
// where a quote appears inside a field that does not start with one, where
// anything but the separator or the line's end follows a closing quote, and
// where a quote never closes: guessing there could shift a value into the
// next field.
std::vector<CsvRecord> ReadCsv(std::string_view input, char separator);

// `value` as a field that ReadCsv, and a spreadsheet splitting at any of
// `separators`, read back whole: in quotes, its quotes doubled, when it holds
// a quote, a line break or one of `separators`; as it is otherwise.
std::string CsvField(std::string_view value, std::string_view separators);

// How a message names the separator: "';'", "','", "tabuladores".
std::string SeparatorName(char separator);

} // namespace tt::text
