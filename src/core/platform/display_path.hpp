#pragma once

#include <filesystem>
#include <string>

namespace tt::platform {

// A path as it goes into a user's message: UTF-8, whatever the platform's
// native path encoding.
inline std::string DisplayPath(const std::filesystem::path& file) {
    const std::u8string text = file.u8string();
    return std::string(text.begin(), text.end());
}

// A UTF-8 name or path, as the program's messages and journals hold them,
// back as a path, whatever the platform's native path encoding.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace tt::platform
