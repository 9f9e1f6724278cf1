#include "launch_host.hpp"

#include "error.hpp"

namespace tt::standin {

// The Win32 launcher comes with the Win32 window; until then launch says so.
std::string EjecutarEnVentanaPropia(const std::filesystem::path&, const std::string&) {
    throw Error("La orden launch todav\xC3\xAD""a no est\xC3\xA1 disponible en Windows.");
}

} // namespace tt::standin
