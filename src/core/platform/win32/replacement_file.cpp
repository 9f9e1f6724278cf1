#include "platform/replacement_file.hpp"
#include "platform/temporary_name.hpp"

#include "platform/fault_injection.hpp"
#include "platform/file_operations.hpp"
#include "platform/native_io.hpp"
#include "platform/win32/windows_api.hpp"

namespace tt::platform {

namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

} // namespace

// Opened without sharing: nobody reads a half-written file, and a later run
// that clears leftovers cannot remove it while it is being written.
ReplacementFile::ReplacementFile(std::filesystem::path target) : target_(std::move(target)) {
    for (int attempt = 0; attempt < 100 && !FaultInjected(FileOperation::Create); ++attempt) {
        temporary_ = TemporaryNameBeside(target_);
        // A link planted under the name is a name taken, never a way through.
        HANDLE h = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(h);
            Done(DoneOperation::Kind::MakeFile, temporary_);
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    temporary_.clear();
    fail();
}

ReplacementFile::~ReplacementFile() {
    if (handle_ != -1) CloseHandle(Native(handle_));
    if (!committed_ && !temporary_.empty() && DeleteFileW(temporary_.c_str()))
        Done(DoneOperation::Kind::Remove, temporary_);
}

void ReplacementFile::commit() {
    if (const std::error_code error = native::FlushThroughSeam(handle_)) fail(error);
    Done(DoneOperation::Kind::SyncFile, temporary_);
    const HANDLE h = Native(handle_);
    handle_ = -1;
    if (!CloseHandle(h)) fail();
    if (const std::error_code error = RenameFile(temporary_, target_)) fail(error);
    committed_ = true;
    if (const std::error_code error = SyncFolder(target_.parent_path())) fail(error);
}

} // namespace tt::platform
