/*
 * Words the working-folder lock failures as Spanish tt::Error messages: another run holds the
 * folder, or it cannot be opened.
 */
#include "platform/lock_errors.hpp"

#include "platform/display_path.hpp"
#include "platform/system_error.hpp"

namespace tt::platform {

Error FolderBusy(const std::filesystem::path& folder) {
    return Error("La carpeta de trabajo " + DisplayPath(folder) +
                 " está siendo usada por otra ejecución de TransTavoraVelmora. "
                 "Espere a que termine y vuelva a intentarlo.");
}

Error FolderUnopenable(const std::filesystem::path& folder) {
    // Reads the last system error, so it must be built right after the failing call.
    return Error("No se puede abrir la carpeta de trabajo " + DisplayPath(folder) + ": " +
                 ErrorReason(LastSystemError()) + ".");
}

} // namespace tt::platform
