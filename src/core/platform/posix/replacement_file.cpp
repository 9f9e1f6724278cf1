#include "platform/replacement_file.hpp"
#include "platform/temporary_name.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/fault_injection.hpp"
#include "platform/file_operations.hpp"

namespace tt::platform {

namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

} // namespace

ReplacementFile::ReplacementFile(std::filesystem::path target) : target_(std::move(target)) {
    for (int attempt = 0; attempt < 100 && !FaultInjected(FileOperation::Create); ++attempt) {
        temporary_ = TemporaryNameBeside(target_);
        int fd;
        do {
            fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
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

void ReplacementFile::write(std::string_view bytes) {
    if (FaultInjected(FileOperation::Write)) fail();
    const std::string_view whole = bytes;
    while (!bytes.empty()) {
        const ssize_t put = ::write(Fd(handle_), bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            fail();
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    Done(DoneOperation::Kind::Append, temporary_, nullptr, whole);
}

void ReplacementFile::commit() {
    const InjectedFault fault = FlushFault();
    int result = fault == InjectedFault::Skip ? 0 : -1;
    if (fault == InjectedFault::None) {
        do {
            result = ::fsync(Fd(handle_));
        } while (result != 0 && errno == EINTR);
    }
    if (result != 0) fail();
    Done(DoneOperation::Kind::SyncFile, temporary_);
    if (const std::error_code error = RenameFile(temporary_, target_)) fail(error);
    committed_ = true;
    ::close(Fd(handle_)); // the lock goes only once the name has
    handle_ = -1;
    if (const std::error_code error = SyncFolder(target_.parent_path())) fail(error);
}

} // namespace tt::platform
