#pragma once

// Horavant's working folder is not there: what every run says first, and the
// line a shell adds so that a newcomer knows what to do about it.

#include <filesystem>
#include <string>

#include "error.hpp"

namespace tt::importer {

// "No existe la carpeta de trabajo de Horavant CARPETA." and `despues`, on one
// line that scripts and the help quote as it stands.
class SinCarpetaDeTrabajo : public Error {
public:
    explicit SinCarpetaDeTrabajo(const std::filesystem::path& carpeta, const std::string& despues = "");
};

// Who is asking: the command-line tool, which has --workdir, or the window,
// which only reads the environment.
enum class QuienPregunta { LineaDeOrdenes, Ventana };

// The second line: who makes that folder, and how to name another with what
// `quien` can use.
std::string ComoElegirCarpetaDeTrabajo(QuienPregunta quien);

} // namespace tt::importer
