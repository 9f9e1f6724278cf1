#pragma once

// A run's hold on Horavant's working folder. Every run that works on the
// folder opens it through this first: it takes the folder's lock, finishes or
// undoes a swap that a run which died half-way left, and clears what runs that
// no longer hold the lock left behind. What the user should hear of that comes
// back as notices, which the run passes on with its result.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_lock.hpp"

namespace tt::workdir {

class CarpetaDeTrabajo {
public:
    // Throws tt::Error when another run holds the folder, or when an
    // interrupted swap cannot be finished (a table held by another program,
    // say); nothing is lost then, and the next run tries again.
    explicit CarpetaDeTrabajo(const std::filesystem::path& carpeta);

    const std::filesystem::path& ruta() const { return ruta_; }

    // One line each, Spanish: an interrupted swap finished, a leftover that
    // could not be removed...
    const std::vector<std::string>& avisos() const { return avisos_; }
    void anotar(std::vector<std::string> avisos);

    // `mensaje` after the notices, for a message that has to carry them.
    std::string conAvisos(const std::string& mensaje) const;

private:
    std::filesystem::path ruta_;
    platform::FolderLock cerrojo_;
    std::vector<std::string> avisos_;
};

// `mensaje` after `avisos`, one line each, for a shell that shows one message.
std::string ConAvisos(const std::vector<std::string>& avisos, const std::string& mensaje);

// Without changing anything, for a run that only looks: what an interrupted
// swap left in `carpeta` and what the next run will do about it; nullopt when
// there is none. The caller holds the folder's lock.
std::optional<std::string> DescribirInterrumpida(const std::filesystem::path& carpeta);

} // namespace tt::workdir
