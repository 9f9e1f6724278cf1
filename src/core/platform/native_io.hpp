#pragma once

// Inside the platform layer only: the calls that read, write and flush
// through an open file's native handle (a descriptor on POSIX, a HANDLE on
// Windows, held as std::intptr_t as FileLock holds it). Each system's body
// (posix/native_io.cpp, win32/native_io.cpp) makes only the system calls; the
// loops around them are written once, here. Every call returns the system's
// error, empty on success, and leaves it as the last system error too.

#include "platform/read_file.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tt::platform::native {

// ---- one system call each, per system ---------------------------------

// One read at the handle's position; `got` is 0 at the end of the file.
std::error_code ReadSome(std::intptr_t handle, char* buffer, std::size_t size, std::size_t& got);
// One write at the handle's position; `put` may be less than `size`.
std::error_code WriteSome(std::intptr_t handle, const char* data, std::size_t size, std::size_t& put);
// To the start of the file.
std::error_code Rewind(std::intptr_t handle);
// The file's size now.
std::error_code SizeOf(std::intptr_t handle, std::uintmax_t& size);
// Cuts the file at `size` bytes.
std::error_code Truncate(std::intptr_t handle, std::uintmax_t size);
// The data on the disk.
std::error_code Flush(std::intptr_t handle);
// Closes the handle; an error is a write the system could not finish.
std::error_code Close(std::intptr_t handle);

// Creates `file` for writing, which must not exist yet: a link under its
// name counts as existing and is never written through. Nobody else may
// write or remove it while it is open. Gives -1 when it could not, `taken`
// telling whether the name was there already.
std::intptr_t CreateNew(const std::filesystem::path& file, bool& taken);
// Marks a file this run is writing as in use, so that RemoveIfUnused leaves
// it until it is renamed or removed.
void MarkBeingWritten(std::intptr_t handle);
// Removes the name of a file this run has just made.
void RemoveName(const std::filesystem::path& file);

// Opens a regular file for reading, without waiting (a pipe or a device is
// refused, as Refusal::NotARegularFile, a folder as is_a_directory) and, for
// Links::Refuse, never through a link (Refusal::Link). Gives the handle and
// the file's size, or -1 and the reason in `error`.
std::intptr_t OpenForReading(const std::filesystem::path& file, Links links, std::uintmax_t& size,
                             std::error_code& error);

// ---- written once ------------------------------------------------------

// From the handle's position to the end of the file into `bytes`, `expected`
// bytes foreseen. A file that grows meanwhile gives more: the byte past the
// expected end shows it, and reading goes on to one byte past `ceiling` at
// most, so that a caller can tell the file is too large.
std::error_code ReadToEnd(std::intptr_t handle, std::uintmax_t expected, std::uintmax_t ceiling,
                          std::string& bytes);

// All of `bytes` at the handle's position.
std::error_code WriteAll(std::intptr_t handle, std::string_view bytes);

// Flush, through the fault-injection seam: a flush a test makes fail gives
// the error it injected, one it skips succeeds without reaching the disk.
std::error_code FlushThroughSeam(std::intptr_t handle);

} // namespace tt::platform::native
