#pragma once

// Keeps a second bridge out of a working folder while a run uses it, also
// when the folder may only be read (the export only reads it). The lock
// leaves no file behind: on POSIX it is a flock on the folder itself; on
// Windows a named mutex for the folder keeps out the runs of this computer,
// and a lock file opened without sharing and deleted when closed, made
// whenever the folder can be written, those of other computers.

#include <filesystem>
#include <cstdint>

namespace tt::platform {

class FolderLock {
public:
    // Throws tt::Error when another run holds the folder or it cannot be opened.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::intptr_t handle_ = -1; // the folder (POSIX) or the lock file (Windows, when made)
    [[maybe_unused]] std::intptr_t mutex_ = 0; // Windows: the folder's named mutex
};

} // namespace tt::platform
