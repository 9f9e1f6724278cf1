#pragma once

#include <filesystem>
#include <string>

namespace tt::workdir {

// A new folder `dentroDe`, named `prefijo` and random digits that no one has
// used. Throws tt::Error with the system's reason when none can be created.
std::filesystem::path CrearCarpetaNueva(const std::filesystem::path& dentroDe, const std::string& prefijo);

} // namespace tt::workdir
