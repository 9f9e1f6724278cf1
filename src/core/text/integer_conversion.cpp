/*
 * Parses a 32-bit decimal integer with std::from_chars, accepting one leading sign and refusing
 * anything else with a tt::Error.
 */
#include "text/integer_conversion.hpp"

#include <charconv>

#include "error.hpp"
#include "text/codepage.hpp"

namespace tt::text {

std::int32_t ParseInteger(std::string_view ansi) {
    const bool isSigned = !ansi.empty() && (ansi.front() == '+' || ansi.front() == '-');
    const std::size_t firstDigit = isSigned ? 1 : 0;
    if (ansi.size() > firstDigit && ansi[firstDigit] >= '0' && ansi[firstDigit] <= '9') {
        // from_chars takes a '-' but not a '+'.
        const std::string_view number = ansi.front() == '+' ? ansi.substr(1) : ansi;
        std::int32_t value = 0;
        const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // A digit must follow any sign, so "+-5" and a lone "-" never get here; from_chars refuses
        // 2147483648 as out of range, and the stop check refuses "12a".
        if (error == std::errc() && stop == number.data() + number.size()) return value;
    }
    throw Error("'" + Widen(ansi) + "' no es un valor entero válido");
}

} // namespace tt::text
