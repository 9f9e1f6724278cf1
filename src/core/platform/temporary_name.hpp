#pragma once

#include <filesystem>

namespace tt::platform {

// "<target>.tmp<digits>", a fresh candidate on each call: whoever creates it
// must do so exclusively, since only the creation makes it unique.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target);

} // namespace tt::platform
