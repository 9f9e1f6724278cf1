/*
 * The POSIX half of ReplacementFile. The destructor discards an uncommitted temporary file. commit
 * flushes the data, renames the file, releases the lock and flushes the folder, in that order.
 */
#include "platform/replacement_file.hpp"

#include <unistd.h>

#include "platform/fault_injection.hpp"
#include "platform/file_operations.hpp"
#include "platform/native_io.hpp"

namespace tt::platform {

namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

} // namespace

ReplacementFile::~ReplacementFile() {
    // Done is reported only when unlink succeeded, so a temporary file that is already gone leaves
    // no record.
    if (!committed_ && !temporary_.empty() && ::unlink(temporary_.c_str()) == 0)
        Done(DoneOperation::Kind::Remove, temporary_);
    if (handle_ >= 0) ::close(Fd(handle_));
}

void ReplacementFile::commit() {
    // A flush failure throws before the rename, so the target keeps its old contents.
    if (const std::error_code error = native::FlushThroughSeam(handle_)) fail(error);
    Done(DoneOperation::Kind::SyncFile, temporary_);
    if (const std::error_code error = RenameFile(temporary_, target_)) fail(error);
    committed_ = true;
    ::close(Fd(handle_)); // the lock goes only once the name has
    handle_ = -1;
    // committed_ is already true, so a failure here leaves the new version in place and the
    // destructor removes nothing.
    if (const std::error_code error = SyncFolder(target_.parent_path())) fail(error);
}

} // namespace tt::platform
