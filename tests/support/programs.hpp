#pragma once

// Starting the built programs from a test, the same way on every system.

#include <cstdio>
#include <filesystem>
#include <string>

namespace tt::testing {

// `path` quoted for the command line, in UTF-8.
std::string Quoted(const std::filesystem::path& path);

// Runs `command`, a command line in UTF-8, through the system's shell (sh, or
// cmd.exe, which gets it wide so that no character is lost to the ANSI code
// page) and returns the program's exit code, -1 when it did not end normally.
int RunCommand(const std::string& command);

// A second process (tt_lock_holder, from `binDir`) that takes a lock and
// keeps it until told to let go.
class LockHolder {
public:
    // `kind`: "file", "folder" or "table"; `mode`: "shared" or "exclusive".
    LockHolder(const std::filesystem::path& binDir, const std::string& kind, const std::string& mode,
               const std::filesystem::path& target);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Waits for the holder to say how it went: "held", "refused" (someone
    // else holds a conflicting lock), or "error: " and its message.
    std::string outcome();

    // Lets go of the lock and returns the holder's exit code: 0 held and
    // released, 1 refused, 2 any other error.
    int release();

private:
    std::filesystem::path report_;
    std::FILE* input_ = nullptr;
};

} // namespace tt::testing
