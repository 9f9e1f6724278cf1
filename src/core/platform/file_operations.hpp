#pragma once

// The file operations a run needs to change a folder so that a crash, a kill
// or a power cut leaves it in a state the next run can make sense of. Each
// returns the system's error (empty on success) rather than throwing, so the
// caller words the failure for what it was doing; ErrorReason gives the
// Spanish reason. Every one of them passes through the fault-injection seam.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tt::platform {

// A new, empty folder; an existing one is an error (file_exists).
[[nodiscard]] std::error_code CreateFolder(const std::filesystem::path& folder);

// Creates `file`, which must not exist yet (a link under its name counts as
// existing, and is never written through), writes `bytes` and flushes them to
// the disk before returning. A file left by a failure is removed.
[[nodiscard]] std::error_code WriteNewFile(const std::filesystem::path& file, std::string_view bytes);

// Flushes the file's data to the disk.
[[nodiscard]] std::error_code SyncFile(const std::filesystem::path& file);

// Makes the creations, renames and removals done in `folder` durable: a rename
// lives in the folder's own data, and without this a crash can bring back the
// old name. (On Windows the renames here are written through already.)
[[nodiscard]] std::error_code SyncFolder(const std::filesystem::path& folder);

// Renames a file, replacing a file of the target name, in one step that no
// reader sees half done. On Windows the move is written through to the disk
// and retried for a moment while an antivirus or an indexer holds the file.
[[nodiscard]] std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames a folder; an existing target is an error (file_exists), never replaced.
[[nodiscard]] std::error_code RenameFolder(const std::filesystem::path& from, const std::filesystem::path& to);

[[nodiscard]] std::error_code RemoveFile(const std::filesystem::path& file);
[[nodiscard]] std::error_code RemoveEmptyFolder(const std::filesystem::path& folder);

// Removes `folder` and everything in it, one entry at a time; stops at the
// first failure. A link (a junction, any reparse point that names another
// place) is removed as the link it is, never entered, `folder` itself
// included; so is a file under that name.
[[nodiscard]] std::error_code RemoveTree(const std::filesystem::path& folder);

// Removes a file unless a process is writing it (the temporary file of a
// ReplacementFile still being written, say): that file is left, and the
// answer is std::errc::device_or_resource_busy. Nothing is opened that could
// wait or lead elsewhere: a link or a pipe under the name goes as the name it is.
[[nodiscard]] std::error_code RemoveIfUnused(const std::filesystem::path& file);

} // namespace tt::platform
