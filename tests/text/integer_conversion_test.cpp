/*
 * Tests that ParseInteger turns an optional sign plus decimal digits, leading zeros included, into
 * a value within the signed 32-bit range. Any other text, such as blanks, hex forms, a lone or
 * doubled sign, decimals, out-of-range figures or non-ASCII bytes, makes it throw an Error that
 * quotes the text.
 */
#include "text/integer_conversion.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "error.hpp"

namespace tt::text {
namespace {

TEST(ParseInteger, ReadsSignedDecimalWithin32Bits) {
    struct Caso {
        std::string texto;
        std::int32_t valor;
    };
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int, so negating it would not give the value as an int.
    const std::vector<Caso> casos = {
        {"12", 12},          {"0012", 12},        {"+7", 7},
        {"-10", -10},        {"0", 0},            {"-0", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(ParseInteger(caso.texto), caso.valor);
    }
}

TEST(ParseInteger, RejectsAnythingElseNamingTheText) {
    // Windows-1252 in, UTF-8 in the message: "\xBA" is º.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"", "''"},
        {" 12", "' 12'"},
        {"12 ", "'12 '"},
        {"12a", "'12a'"},
        {"0x1A", "'0x1A'"},
        {"$1A", "'$1A'"},
        {"+", "'+'"},
        {"-", "'-'"},
        {"+-5", "'+-5'"},
        {"--5", "'--5'"},
        {"1.5", "'1.5'"},
        {"2147483648", "'2147483648'"},
        {"-2147483649", "'-2147483649'"},
        {"99999999999999999999", "'99999999999999999999'"},
        {"1\xBA", "'1º'"},
    };
    for (const auto& [texto, citado] : casos) {
        SCOPED_TRACE(texto);
        try {
            ParseInteger(texto);
            ADD_FAILURE() << "converted";
        } catch (const Error& error) {
            // The whole message must match, so the quoted text is the input itself, with no
            // trimming or truncation, followed by one fixed phrase.
            EXPECT_EQ(std::string(error.what()), citado + " no es un valor entero válido");
        }
    }
}

} // namespace
} // namespace tt::text
