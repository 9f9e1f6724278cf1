#include "platform/replacement_file.hpp"
#include "platform/temporary_name.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/fault_injection.hpp"
#include "platform/file_operations.hpp"
#include "platform/native_io.hpp"
#include "platform/posix/descriptor.hpp"

namespace tt::platform {

namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

} // namespace

ReplacementFile::ReplacementFile(std::filesystem::path target) : target_(std::move(target)) {
    for (int attempt = 0; attempt < 100 && !FaultInjected(FileOperation::Create); ++attempt) {
        temporary_ = TemporaryNameBeside(target_);
        const int fd = native::OpenRetrying(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            // Held until the file is renamed or removed: a later run that
            // clears leftovers sees that this one is still being written.
            ::flock(fd, LOCK_EX | LOCK_NB);
            handle_ = fd;
            Done(DoneOperation::Kind::MakeFile, temporary_);
            return;
        }
        if (errno != EEXIST) break;
    }
    temporary_.clear();
    fail();
}

ReplacementFile::~ReplacementFile() {
    if (!committed_ && !temporary_.empty() && ::unlink(temporary_.c_str()) == 0)
        Done(DoneOperation::Kind::Remove, temporary_);
    if (handle_ >= 0) ::close(Fd(handle_));
}

void ReplacementFile::commit() {
    if (const std::error_code error = native::FlushThroughSeam(handle_)) fail(error);
    Done(DoneOperation::Kind::SyncFile, temporary_);
    if (const std::error_code error = RenameFile(temporary_, target_)) fail(error);
    committed_ = true;
    ::close(Fd(handle_)); // the lock goes only once the name has
    handle_ = -1;
    if (const std::error_code error = SyncFolder(target_.parent_path())) fail(error);
}

} // namespace tt::platform
