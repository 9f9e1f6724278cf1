/*
 * Reads errno as a system error, and gives wording for the few POSIX codes that have no portable
 * std::errc condition.
 */
#include "platform/system_error.hpp"
#include "platform/system_error_native.hpp"

#include <cerrno>

namespace tt::platform {

std::error_code LastSystemError() { return {errno, std::system_category()}; }

const char* NativeReason(const std::error_code& code) {
    // Codes from any other category, the refusals among them, get no native wording here.
    if (code.category() != std::system_category() && code.category() != std::generic_category())
        return nullptr;
    switch (code.value()) {
#ifdef EDQUOT
    // EDQUOT is not defined on every system, hence the guard.
    case EDQUOT: return "se ha superado la cuota de disco";
#endif
    case ESTALE: return "la carpeta de red ya no está disponible";
    default: return nullptr;
    }
}

} // namespace tt::platform
