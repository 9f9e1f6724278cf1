#pragma once

// A whole file read into memory, with a ceiling checked before anything is
// read, so that a file far too large is refused at once.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace tt::platform {

struct WholeFile {
    std::string bytes;
    std::error_code error;   // why it could not be opened or read (a folder: is_a_directory)
    bool tooLarge = false;   // more than the ceiling: nothing was kept
    std::uintmax_t size = 0; // the size found, also when too large
};

// Reads `file` whole when it holds at most `ceiling` bytes.
WholeFile ReadWholeFile(const std::filesystem::path& file, std::uintmax_t ceiling);

} // namespace tt::platform
