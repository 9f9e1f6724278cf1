#pragma once

// A whole file read into memory, with a ceiling checked before anything is
// read, so that a file far too large is refused at once. Only a regular file
// is read: a pipe or a device is refused before it can make the run wait.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace tt::platform {

struct WholeFile {
    std::string bytes;
    // Why it could not be opened or read: a folder is_a_directory, a pipe or a
    // device Refusal::NotARegularFile, a link refused Refusal::Link.
    std::error_code error;
    bool tooLarge = false;   // more than the ceiling: nothing was kept
    std::uintmax_t size = 0; // the size found, also when too large
};

enum class Links {
    Follow, // a file the user chose: a link to it is as good as the file
    Refuse, // a name in a shared folder, which must be the file itself
};

// Reads `file` whole when it is a regular file of at most `ceiling` bytes.
WholeFile ReadWholeFile(const std::filesystem::path& file, std::uintmax_t ceiling, Links links = Links::Follow);

} // namespace tt::platform
