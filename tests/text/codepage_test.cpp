/*
 * Tests Narrow (UTF-8 to Windows-1252) and Widen (the reverse). Characters the code page holds
 * round-trip both ways, while other characters and broken UTF-8 become '?'. Every one of the 256
 * bytes survives Widen followed by Narrow.
 */
#include "text/codepage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt::text {
namespace {

// Characters the code page holds: Narrow and Widen are each other's inverse.
TEST(TextCodepage, CaracteresDelCodigo) {
    struct Caso {
        const char* caso;
        std::string utf8;
        std::string ansi;
    };
    // The five bytes Windows-1252 leaves undefined widen to the C1 controls of the same value
    // (0x81 becomes U+0081, written C2 81) and narrow back. NUL passes through inside a
    // std::string of length 3.
    const std::vector<Caso> casos = {
        {"ASCII", "Lengua 1º", "Lengua 1\xBA"},
        {"NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"acentos", "Educación Física", "Educaci\xF3n F\xEDsica"},
        {"eñe", "Ññ", "\xD1\xF1"},
        {"euro", "€", "\x80"},
        {"comillas", "‘a" "”", "\x91" "a" "\x94"},
        {"marca", "™", "\x99"},
        {"S caron", "Šš", "\x8A\x9A"},
        {"Y diéresis", "Ÿÿ", "\x9F\xFF"},
        {"espacio duro", "\xC2\xA0", "\xA0"},
        {"sin definir", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        EXPECT_EQ(Narrow(caso.utf8), caso.ansi);
        EXPECT_EQ(Widen(caso.ansi), caso.utf8);
    }
}

// What the code page cannot hold, and broken UTF-8, becomes '?': one per
// character or per broken sequence, and the characters around it survive.
TEST(TextCodepage, NarrowSustituye) {
    struct Caso {
        const char* caso;
        std::string utf8;
        std::string ansi;
    };
    // A sequence cut short yields one '?' ("\xE2\x82(" gives "?("). Overlong forms, UTF-16
    // surrogates and values past U+10FFFF yield one '?' per byte. U+0080 and U+009F become '?'
    // because bytes 0x80 and 0x9F stand for other characters.
    const std::vector<Caso> casos = {
        {"l con trazo", "łodz", "?odz"},
        {"ideograma", "a中b", "a?b"},
        {"emoji", "a😀b", "a?b"},
        {"U+0080 (0x80 es el euro)", "\xC2\x80", "?"},
        {"U+009F (0x9F es Y diéresis)", "\xC2\x9F", "?"},
        {"U+0100", "Ā", "?"},
        {"sustituto de Unicode", "�", "?"},
        {"continuación suelta", "a\x80" "b", "a?b"},
        {"cortado al final", "a\xC3", "a?"},
        {"cortado antes de ASCII", "\xC3(", "?("},
        {"tres bytes cortados", "\xE2\x82(", "?("},
        {"sobrelargo de dos", "A\xC0\xAF" "B", "A??B"},
        {"sobrelargo de tres", "\xE0\x80\xAF", "???"},
        {"sobrelargo de cuatro", "\xF0\x80\x80\xAF", "????"},
        {"sustituto UTF-16", "\xED\xA0\x80", "???"},
        {"par sustituto", "\xED\xA0\xBD\xED\xB8\x80", "??????"},
        {"mayor que U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"byte de cabeza imposible", "\xF5\x80" "a\xFF", "??a?"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        EXPECT_EQ(Narrow(caso.utf8), caso.ansi);
    }
}

TEST(TextCodepage, IdaYVueltaDeLos256Bytes) {
    std::string todos;
    for (int b = 0; b < 256; ++b) {
        const std::string uno(1, static_cast<char>(b));
        EXPECT_EQ(Narrow(Widen(uno)), uno) << "byte " << b;
        todos += uno;
    }
    // The same round trip is checked on all 256 bytes in one string, so no byte's conversion
    // depends on its neighbours.
    EXPECT_EQ(Narrow(Widen(todos)), todos);
}

} // namespace
} // namespace tt::text
