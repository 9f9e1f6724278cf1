#pragma once

// A seam for the tests: every file operation of the platform layer asks here
// first whether it should fail, so that a test can make the Nth create, write,
// sync, rename or remove fail, or end the process there, and see what a run
// leaves behind; and says here what it did, so that a test can rebuild every
// state a power cut could leave. Nothing sets a hook outside the tests; the
// cost of the seam is one pointer test per operation.

#include <filesystem>
#include <string_view>

namespace tt::platform {

enum class FileOperation { Create, Write, Sync, Rename, Remove };

// What the operation does instead of its work.
enum class InjectedFault {
    None,         // goes ahead
    AccessDenied, // fails as a file held or protected would
    IoError,      // fails as a failing disk would
    Skip,         // a flush only: succeeds without reaching the disk, which
                  // nothing in a test can tell, and which makes a test slow
};

using FaultHook = InjectedFault (*)(FileOperation operation);

// Installs `hook` (nullptr removes it) and returns the one it replaces.
FaultHook SetFaultHook(FaultHook hook);

namespace detail {
inline FaultHook faultHook = nullptr;
// Asks the hook; on a failure, leaves the matching system error as the last one.
InjectedFault Inject(FileOperation operation);
} // namespace detail

// True when the operation must fail now; the system's last error then says
// why, as if the system call itself had failed.
inline bool FaultInjected(FileOperation operation) {
    if (detail::faultHook == nullptr) return false;
    const InjectedFault fault = detail::Inject(operation);
    return fault == InjectedFault::AccessDenied || fault == InjectedFault::IoError;
}

// What a flush does now: None (flush), Skip (report success) or a failure,
// the system's last error then set as FaultInjected sets it.
inline InjectedFault FlushFault() {
    return detail::faultHook == nullptr ? InjectedFault::None : detail::Inject(FileOperation::Sync);
}

// What a file operation changed, told once it is done.
struct DoneOperation {
    enum class Kind {
        MakeFolder,
        MakeFile,   // an empty file, or an existing one opened to be written
        Write,      // `bytes` is now the whole file
        Append,     // `bytes` was added at its end
        SyncFile,   // the file's data is on the disk
        SyncFolder, // the creations, renames and removals in the folder are on the disk
        Rename,     // `path` is now `target`
        Remove,     // a file or an empty folder
    };
    Kind kind;
    const std::filesystem::path& path;
    const std::filesystem::path* target = nullptr;
    std::string_view bytes = {};
};

using OperationRecorder = void (*)(const DoneOperation& operation);

// Installs `recorder` (nullptr removes it) and returns the one it replaces.
OperationRecorder SetOperationRecorder(OperationRecorder recorder);

namespace detail {
inline OperationRecorder operationRecorder = nullptr;
} // namespace detail

inline void Done(DoneOperation::Kind kind, const std::filesystem::path& path,
                 const std::filesystem::path* target = nullptr, std::string_view bytes = {}) {
    if (detail::operationRecorder != nullptr) detail::operationRecorder(DoneOperation{kind, path, target, bytes});
}

} // namespace tt::platform
