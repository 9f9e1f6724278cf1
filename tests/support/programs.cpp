/*
 * Starts programs through sh or cmd.exe with the same UTF-8 command lines on every system and maps
 * the result to an exit code. LockHolder opens a pipe to tt_lock_holder's standard input, and the
 * child keeps its lock until that pipe is closed. The child reports through a file it renames into
 * place, and outcome polls for that file.
 */
#include "support/programs.hpp"

#include "platform/display_path.hpp"
#include "support/temp_dir.hpp"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include "platform/win32/wide_text.hpp"
#else
#include <sys/wait.h>
#endif

namespace tt::testing {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// cmd.exe /c drops the first and the last quote of the line: a pair around
// it all keeps the command's own quotes.
std::wstring ForCmd(const std::string& command) {
    return platform::WideFromUtf8("\"" + command + "\"");
}
#endif

int ExitCode(int status) {
#ifdef _WIN32
    return status;
#else
    // system returns -1 when no shell could start, and a child killed by a signal has WIFEXITED
    // false; both cases become -1.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::FILE* OpenForWriting(const std::string& command) {
#ifdef _WIN32
    return _wpopen(ForCmd(command).c_str(), L"w");
#else
    return popen(command.c_str(), "w");
#endif
}

int CloseProcess(std::FILE* input) {
#ifdef _WIN32
    return ExitCode(_pclose(input));
#else
    return ExitCode(pclose(input));
#endif
}

std::string Unique() {
    static int count = 0;
    // Steady-clock ticks plus a per-process counter, so two holders started in the same tick still
    // get different report files.
    return std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
           std::to_string(++count);
}

} // namespace

std::string Quoted(const fs::path& path) {
    fs::path native = path;
    native.make_preferred();
    return "\"" + platform::DisplayPath(native) + "\"";
}

int RunCommand(const std::string& command) {
#ifdef _WIN32
    return ExitCode(_wsystem(ForCmd(command).c_str()));
#else
    return ExitCode(std::system(command.c_str()));
#endif
}

LockHolder::LockHolder(const fs::path& binDir, const std::string& kind, const std::string& mode,
                       const fs::path& target)
    : report_(fs::temp_directory_path() / ("tt-lock-holder-" + Unique())) {
    const std::string command = Quoted(binDir / "tt_lock_holder") + " " + kind + " " + mode + " " +
                                Quoted(target) + " " + Quoted(report_);
    // In write mode, the returned stream is the child's standard input.
    input_ = OpenForWriting(command);
    if (input_ == nullptr) throw std::runtime_error("cannot start " + command);
}

LockHolder::~LockHolder() {
    if (input_ != nullptr) release();
    std::error_code ignored;
    fs::remove(report_, ignored);
}

std::string LockHolder::outcome() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // The holder writes the report beside this path and then renames it, so once the file
        // exists it is complete.
        if (fs::exists(report_)) return ReadFile(report_);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "no answer";
}

int LockHolder::release() {
    std::FILE* input = input_;
    // Cleared before closing, so the destructor does not close the stream a second time.
    input_ = nullptr;
    return CloseProcess(input); // the end of its input lets the holder go
}

} // namespace tt::testing
