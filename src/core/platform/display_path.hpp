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

// A path given as UTF-8 text (an argument, a variable of the environment),
// whatever the platform's native path encoding: std::filesystem would read a
// plain std::string in the ANSI code page on Windows.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace tt::platform
