#pragma once

// Inside the platform layer only: what each system's body of paths.hpp gives
// the shared one.

#include <filesystem>

namespace tt::platform {

// The working folder when TRANSTAVORA_WORKDIR does not name one.
std::filesystem::path SystemWorkDir();

} // namespace tt::platform
