/*
 * Turns error codes into Spanish reasons for messages. ErrorReason tries, in order, the program's
 * own refusal category, the platform's native wording and a table of portable conditions. It falls
 * back to the raw number with the system's own message. RefusalError makes codes in the refusal
 * category, one static object that ErrorReason compares against.
 */
#include "platform/system_error.hpp"

#include "platform/system_error_native.hpp"

namespace tt::platform {

namespace {

// Through the portable conditions, so that errno and Windows codes alike
// reach one wording.
const char* ReasonForCondition(const std::error_condition& condition) {
    // default_error_condition maps a system code into the generic category when it has a portable
    // equivalent. A condition left in any other category has no wording here.
    if (condition.category() != std::generic_category()) return nullptr;
    switch (static_cast<std::errc>(condition.value())) {
    case std::errc::no_such_file_or_directory: return "no existe el archivo o su carpeta";
    case std::errc::not_a_directory: return "una parte de la ruta no es una carpeta";
    case std::errc::is_a_directory: return "es una carpeta, no un archivo";
    case std::errc::permission_denied:
    // EPERM and EACCES read alike to the user.
    case std::errc::operation_not_permitted: return "acceso denegado";
    case std::errc::read_only_file_system: return "el disco es de solo lectura";
    case std::errc::no_space_on_device: return "no queda espacio en el disco";
    case std::errc::file_too_large: return "el archivo es demasiado grande";
    case std::errc::io_error: return "error de entrada/salida del disco";
    case std::errc::file_exists: return "ya existe";
    case std::errc::directory_not_empty: return "la carpeta no está vacía";
    case std::errc::device_or_resource_busy:
    // A busy device and a running program's busy file both mean that something else is using the
    // name.
    case std::errc::text_file_busy: return "otro programa lo está usando";
    case std::errc::filename_too_long: return "la ruta es demasiado larga";
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system: return "hay demasiados archivos abiertos";
    case std::errc::not_enough_memory: return "no hay memoria suficiente";
    case std::errc::cross_device_link: return "el origen y el destino están en discos distintos";
    case std::errc::too_many_symbolic_link_levels: return "demasiados enlaces simbólicos encadenados";
    case std::errc::invalid_argument: return "nombre o argumento no válido";
    case std::errc::no_lock_available:
    // A lock tried without waiting can fail with EAGAIN as well as ENOLCK, so both read as held by
    // another program.
    case std::errc::resource_unavailable_try_again: return "otro programa lo tiene bloqueado";
    case std::errc::broken_pipe: return "el programa que recibía la salida se ha cerrado";
    case std::errc::timed_out: return "la carpeta de red no ha respondido a tiempo";
    case std::errc::no_such_device:
    case std::errc::no_such_device_or_address: return "el disco o dispositivo no está disponible";
    default: return nullptr;
    }
}

class RefusalCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "tt-refusal"; }
    std::string message(int value) const override {
        switch (static_cast<Refusal>(value)) {
        case Refusal::NotARegularFile: return "no es un archivo normal";
        case Refusal::Link: return "es un enlace, y el programa no sigue enlaces";
        }
        // A value outside the enum falls out of the switch to this general word.
        return "rechazado";
    }
};

const RefusalCategory& Refusals() {
    // error_category equality compares object addresses, so every refusal must use this single
    // instance for ErrorReason's check to match.
    static const RefusalCategory category;
    return category;
}

} // namespace

std::error_code RefusalError(Refusal refusal) { return {static_cast<int>(refusal), Refusals()}; }

std::string ErrorReason(const std::error_code& code) {
    // Refusals carry their own wording, which neither of the later steps would give.
    if (code.category() == Refusals()) return code.message();
    if (const char* native = NativeReason(code)) return native;
    if (const char* reason = ReasonForCondition(code.default_error_condition())) return reason;
    // An unmapped code still shows both its number and the system's own text.
    return "error del sistema " + std::to_string(code.value()) + " (" + code.message() + ")";
}

} // namespace tt::platform
