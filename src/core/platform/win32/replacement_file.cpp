/*
 * Finishes or abandons a file written beside its target on Windows: commit flushes the temporary,
 * closes it, renames it over the target and syncs the folder, and the destructor deletes the
 * temporary unless committed.
 */
#include "platform/replacement_file.hpp"

#include "platform/fault_injection.hpp"
#include "platform/file_operations.hpp"
#include "platform/native_io.hpp"
#include "platform/win32/windows_api.hpp"

namespace tt::platform {

namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

} // namespace

ReplacementFile::~ReplacementFile() {
    if (handle_ != -1) CloseHandle(Native(handle_));
    if (!committed_ && !temporary_.empty() && DeleteFileW(temporary_.c_str()))
        Done(DoneOperation::Kind::Remove, temporary_);
}

void ReplacementFile::commit() {
    if (const std::error_code error = native::FlushThroughSeam(handle_)) fail(error);
    Done(DoneOperation::Kind::SyncFile, temporary_);
    const HANDLE h = Native(handle_);
    // Cleared before closing, so the destructor never closes this handle again, even when the
    // close fails.
    handle_ = -1;
    if (!CloseHandle(h)) fail();
    if (const std::error_code error = RenameFile(temporary_, target_)) fail(error);
    committed_ = true;
    if (const std::error_code error = SyncFolder(target_.parent_path())) fail(error);
}

} // namespace tt::platform
