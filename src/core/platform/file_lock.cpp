#include "platform/lock_errors.hpp"

#include "platform/display_path.hpp"
#include "platform/system_error.hpp"

namespace tt::platform {

void ThrowFileError(const char* action, const std::filesystem::path& file) {
    throw Error(std::string("No se puede ") + action + " el archivo " + DisplayPath(file) + ": " +
                ErrorReason(LastSystemError()));
}

} // namespace tt::platform
