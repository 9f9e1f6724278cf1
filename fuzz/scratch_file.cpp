#include "scratch_file.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace tt::fuzz {

namespace fs = std::filesystem;

namespace {

// TMPDIR when set (scripts/fuzz.sh points it at a folder it removes, since
// libFuzzer may end without running atexit); otherwise memory when the system
// offers it: on a disk, replacing a file each run makes the file system write
// it out, and that would be most of the time.
fs::path Base() {
    if (const char* elegida = std::getenv("TMPDIR"); elegida != nullptr && *elegida != '\0') return elegida;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return fs::temp_directory_path();
}

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path made = Base() / ("tt-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return made;
    }();
    return folder;
}

} // namespace

fs::path ScratchPath(const std::string& name) { return Folder() / name; }

fs::path WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const fs::path file = ScratchPath(name);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

} // namespace tt::fuzz
