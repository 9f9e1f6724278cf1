#pragma once

// Inside the platform layer only: the wording both systems' lock bodies
// share. Each is called right after the failed system call, while its error
// code still holds.

#include "error.hpp"

#include <filesystem>
#include <system_error>

namespace tt::platform {

// "No se puede <action> el archivo <file>: <reason>"
[[noreturn]] void ThrowFileError(const char* action, const std::filesystem::path& file);
[[noreturn]] void ThrowFileError(const char* action, const std::filesystem::path& file, const std::error_code& error);

// Another run holds the working folder.
Error FolderBusy(const std::filesystem::path& folder);

// The working folder cannot be opened, for the last system error's reason.
Error FolderUnopenable(const std::filesystem::path& folder);

} // namespace tt::platform
