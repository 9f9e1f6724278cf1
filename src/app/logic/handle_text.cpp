/*
 * Converts a window handle between its command-line hexadecimal text and a 32-bit value, and
 * builds the message for text that cannot be read.
 */
#include "app/logic/handle_text.hpp"

#include <cstdio>

namespace tt::app {

std::optional<std::uint32_t> LeerManejador(const std::string& digitos) {
    // Eight hex digits fill 32 bits, so valor * 16 never overflows; "1A" gives 1 * 16 + 10 = 26.
    if (digitos.empty() || digitos.size() > 8) return std::nullopt;
    std::uint32_t valor = 0;
    for (const char c : digitos) {
        std::uint32_t cifra = 0;
        if (c >= '0' && c <= '9') cifra = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') cifra = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') cifra = static_cast<std::uint32_t>(c - 'A' + 10);
        else return std::nullopt;
        valor = valor * 16 + cifra;
    }
    return valor;
}

std::string MensajeManejadorInvalido(const std::string& digitos) {
    return "'$" + digitos + "' no es un valor entero válido";
}

std::string EscribirManejador(std::uint32_t manejador) {
    char texto[16];
    // Sixteen bytes hold the eight digits at most plus the terminator.
    std::snprintf(texto, sizeof texto, "%X", static_cast<unsigned>(manejador));
    return texto;
}

} // namespace tt::app
