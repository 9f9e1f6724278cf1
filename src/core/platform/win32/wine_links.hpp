#pragma once

// Inside the platform layer's Windows bodies only. Under Wine a Unix symbolic
// link does not look like one: its attributes are those of what it leads to
// (a folder one may show a reparse point, a file one nothing), and deleting,
// removing or moving it acts on what it leads to, not on the link (measured
// with Wine 8.0: DeleteFileW and RemoveDirectoryW removed the target,
// MoveFileExW moved it and left the link). Only the path a handle resolves
// to tells it apart.

#include <filesystem>

namespace tt::platform {

bool UnderWine();

// Under Wine, whether `entry` (which exists) resolves to a place other than
// its own name in its folder: a Unix symbolic link. Always false elsewhere,
// where the attributes tell.
bool WineLink(const std::filesystem::path& entry);

// Under Wine, whether the open `handle` (a HANDLE) is not the file `path`
// names but what a link there leads to.
bool WineHandleElsewhere(void* handle, const std::filesystem::path& path);

} // namespace tt::platform
