/*
 * Writes a new file as create, write, flush and close, and tells the recorder about the file only
 * once every step has succeeded.
 */
#include "platform/file_operations.hpp"

#include "platform/fault_injection.hpp"
#include "platform/native_io.hpp"
#include "platform/system_error.hpp"

namespace tt::platform {

std::error_code WriteNewFile(const std::filesystem::path& file, std::string_view bytes) {
    if (FaultInjected(FileOperation::Create)) return LastSystemError();
    bool taken = false;
    const std::intptr_t handle = native::CreateNew(file, taken);
    // Nothing was created, so there is no name to remove.
    if (handle == -1) return LastSystemError();
    std::error_code error = FaultInjected(FileOperation::Write) ? LastSystemError() : std::error_code();
    if (!error) error = native::WriteAll(handle, bytes);
    if (!error) error = native::FlushThroughSeam(handle);
    // After a failure the close's own error is dropped so the first error is returned; on success
    // a close error still counts, as a write the system could not finish.
    if (error) (void)native::Close(handle);
    else error = native::Close(handle);
    if (error) {
        // A file left by a failure is removed.
        native::RemoveName(file);
        return error;
    }
    Done(DoneOperation::Kind::MakeFile, file);
    Done(DoneOperation::Kind::Write, file, nullptr, bytes);
    Done(DoneOperation::Kind::SyncFile, file);
    return {};
}

} // namespace tt::platform
