/*
 * Creates a folder under a random name beside others, retrying only while a failed attempt leaves
 * something under the tried name, so a clash costs another try and any other failure ends the
 * search at once.
 */
#include "workdir/fresh_folder.hpp"

#include <random>

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/entry_kind.hpp"
#include "platform/file_operations.hpp"
#include "platform/system_error.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;

fs::path CrearCarpetaNueva(const fs::path& dentroDe, const std::string& prefijo) {
    static thread_local std::mt19937 azar{std::random_device{}()};
    std::error_code error;
    for (int intento = 0; intento < 100; ++intento) {
        // The number is not padded, running from 0 to 999999999, so one to nine digits follow the
        // prefix.
        const fs::path candidata = dentroDe / (prefijo + std::to_string(azar() % 1000000000u));
        error = platform::CreateFolder(candidata);
        if (!error) return candidata;
        std::error_code otro; // a link planted under the name is a clash too
        if (platform::KindOf(candidata, otro) == platform::EntryKind::Missing) break; // the folder takes nothing
    }
    throw Error("No se puede crear una carpeta en " + platform::DisplayPath(dentroDe) + ": " +
                platform::ErrorReason(error) + ".");
}

} // namespace tt::workdir
