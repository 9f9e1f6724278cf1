// The ini line editor on any file: setting the result twice changes nothing
// more, and the last value set is the one that stays.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/logic/horavant_ini.hpp"

namespace {

std::string Fijar(const std::string& contenido, const char* valor) {
    return tt::app::FijarValorPerfil(contenido, tt::app::kSeccionResultado, tt::app::kClaveResultado, valor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string contenido(reinterpret_cast<const char*>(data), size);
    const std::string uno = Fijar(contenido, "1");
    if (Fijar(uno, "1") != uno) __builtin_trap();
    if (Fijar(Fijar(contenido, "-1"), "1") != uno) __builtin_trap();
    return 0;
}
