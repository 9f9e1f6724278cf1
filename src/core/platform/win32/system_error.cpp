#include "platform/system_error.hpp"
#include "platform/system_error_native.hpp"
#include "platform/win32/windows_api.hpp"

namespace tt::platform {

std::error_code LastSystemError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// The codes whose portable condition would say less than they do, or that
// have none.
const char* NativeReason(const std::error_code& code) {
    if (code.category() != std::system_category()) return nullptr;
    switch (static_cast<DWORD>(code.value())) {
    case ERROR_FILE_NOT_FOUND: return "no existe el archivo";
    case ERROR_PATH_NOT_FOUND: return "no existe la carpeta";
    case ERROR_SHARING_VIOLATION: return "otro programa lo est\xC3\xA1 usando";
    case ERROR_LOCK_VIOLATION: return "otro programa lo tiene bloqueado";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "no queda espacio en el disco";
    case ERROR_WRITE_PROTECT: return "el disco est\xC3\xA1 protegido contra escritura";
    case ERROR_NOT_READY: return "el disco no est\xC3\xA1 disponible";
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR: return "la carpeta de red no est\xC3\xA1 disponible";
    case ERROR_CRC: return "error de lectura del disco";
    case ERROR_INVALID_NAME: return "el nombre no es v\xC3\xA1lido";
    case ERROR_DIRECTORY: return "no es una carpeta";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return "el programa que recib\xC3\xAD" "a la salida se ha cerrado";
    case ERROR_DELETE_PENDING: return "se est\xC3\xA1 borrando";
    case ERROR_FILE_TOO_LARGE: return "el archivo es demasiado grande";
    default: return nullptr;
    }
}

} // namespace tt::platform
