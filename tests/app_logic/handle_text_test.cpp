/*
 * Tests how a handle is read from text and written back. LeerManejador accepts one to eight hex
 * digits of either case and refuses any prefix, sign, space or ninth digit. EscribirManejador
 * writes uppercase digits that read back to the same value, and the refusal message shows the text
 * after a '$'.
 */
#include <gtest/gtest.h>

#include "app/logic/handle_text.hpp"

namespace tt::app {
namespace {

struct CasoManejador {
    const char* digitos;
    std::optional<std::uint32_t> valor;
};

TEST(LeerManejador, ReadsUpToEightHexDigitsOfEitherCase) {
    const CasoManejador casos[] = {
        {"1A2B", 0x1A2B},           {"1a2b", 0x1A2B},     {"0", 0},
        {"00400012", 0x400012},     {"FFFFFFFF", 0xFFFFFFFFu},
        {"123456789", std::nullopt}, // a ninth digit overflows 32 bits
        {"", std::nullopt},          {"0x12", std::nullopt}, {"$12", std::nullopt},
        {"12 ", std::nullopt},       {" 12", std::nullopt},  {"-1", std::nullopt},
        {"G1", std::nullopt},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(LeerManejador(caso.digitos), caso.valor) << '"' << caso.digitos << '"';
}

TEST(LeerManejador, RefusedHandleMessageShowsTheConvertedText) {
    EXPECT_EQ(MensajeManejadorInvalido("zz"), "'$zz' no es un valor entero válido");
}

TEST(LeerManejador, HandleWrittenBackReadsTheSame) {
    // Covers the smallest value, a mixed one and the largest 32-bit one. Each must come out
    // uppercase and read back unchanged.
    for (const std::uint32_t valor : {0u, 0x1A2Bu, 0xFFFFFFFFu}) {
        const std::string texto = EscribirManejador(valor);
        EXPECT_EQ(texto.find_first_of("abcdef"), std::string::npos) << texto;
        EXPECT_EQ(LeerManejador(texto), valor) << texto;
    }
    EXPECT_EQ(EscribirManejador(0x1A2B), "1A2B");
}

} // namespace
} // namespace tt::app
