#pragma once

#include <filesystem>
#include <string>

#include "platform/display_path.hpp"

namespace tt::cli {

// A path given on the command line (UTF-8), whatever the platform's native
// path encoding.
inline std::filesystem::path RutaDeArgumento(const std::string& utf8) {
    return platform::PathFromUtf8(utf8);
}

} // namespace tt::cli
