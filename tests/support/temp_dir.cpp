/*
 * File helpers for tests. TempDir makes a uniquely named folder under the system temporary
 * directory and removes it when destroyed. WriteFile and ReadFile move whole files as raw bytes.
 * Snapshot reads a folder tree into a map so its contents can be compared before and after a run.
 */
#include "temp_dir.hpp"

#include "hostile_entries.hpp"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tt::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // A random number and a process-wide counter name each candidate folder. create_directory
    // returns false when the name already exists, so another attempt is made, up to 100, before
    // throwing.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = fs::temp_directory_path() /
                         ("tt-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Only when QuitarConElAnfitrion returns false is the folder removed recursively; ec absorbs
    // removal errors, since a throwing destructor would terminate.
    if (!QuitarConElAnfitrion(path_)) fs::remove_all(path_, ec);
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    out << bytes;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).generic_string()] = ReadFile(entry.path());
    }
    return files;
}

} // namespace tt::testing
