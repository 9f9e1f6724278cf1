/*
 * Turns the calling thread's last Windows error into a std::error_code in the system category, and
 * gives a Spanish reason for the Windows codes whose portable message would say less or nothing.
 */
#include "platform/system_error.hpp"
#include "platform/system_error_native.hpp"
#include "platform/win32/windows_api.hpp"

namespace tt::platform {

std::error_code LastSystemError() {
    // The value is read at call time, so this must run before any other Windows call that could
    // overwrite it.
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// The codes whose portable condition would say less than they do, or that
// have none.
const char* NativeReason(const std::error_code& code) {
    // Codes of other categories hold no Windows error value, so they get nullptr as well.
    if (code.category() != std::system_category()) return nullptr;
    switch (static_cast<DWORD>(code.value())) {
    case ERROR_FILE_NOT_FOUND: return "no existe el archivo";
    case ERROR_PATH_NOT_FOUND: return "no existe la carpeta";
    case ERROR_SHARING_VIOLATION: return "otro programa lo está usando";
    case ERROR_LOCK_VIOLATION: return "otro programa lo tiene bloqueado";
    // Several codes share one reason here: the two disk-full codes, the three network ones and the
    // two I/O faults below.
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "no queda espacio en el disco";
    case ERROR_WRITE_PROTECT: return "el disco está protegido contra escritura";
    case ERROR_NOT_READY: return "el disco no está disponible";
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR: return "la carpeta de red no está disponible";
    case ERROR_CRC: return "error de lectura del disco";
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT: return "error de entrada/salida del disco";
    case ERROR_INVALID_NAME: return "el nombre no es válido";
    case ERROR_DIRECTORY: return "no es una carpeta";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return "el programa que recibía la salida se ha cerrado";
    case ERROR_DELETE_PENDING: return "se está borrando";
    case ERROR_FILE_TOO_LARGE: return "el archivo es demasiado grande";
    default: return nullptr;
    }
}

} // namespace tt::platform
