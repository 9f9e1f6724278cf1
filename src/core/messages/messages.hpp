#pragma once

// The runs' results in words: the one place where a summary, a stop or a
// listing line is written, for the command-line tool, the window and the
// report a backup entry keeps. The runs fill their results (desenlace.hpp);
// the shells only choose what to show and where. Phrases that several
// messages share are in phrases.hpp.

#include <filesystem>
#include <string>
#include <string_view>

#include "desenlace.hpp"
#include "export/export_run.hpp"
#include "import/check_run.hpp"
#include "import/import_run.hpp"
#include "import/nivelex_run.hpp"
#include "import/restore_run.hpp"
#include "messages/phrases.hpp"
#include "workdir/carpeta_de_trabajo.hpp"

namespace tt::mensajes {

// Who is told: the command-line tool, which has --workdir and room for a
// second line, or the window, which only reads the environment.
enum class QuienPregunta { LineaDeOrdenes, Ventana };

// "No existe la carpeta de trabajo de Horavant CARPETA.", which scripts and
// the help quote as it stands.
std::string SinCarpetaDeTrabajo(const std::filesystem::path& carpeta);
// The line after it: who makes that folder, and how to name another with what
// `quien` can use.
std::string ComoElegirCarpetaDeTrabajo(QuienPregunta quien);

// A stop, as `quien` shows it, without a final line break: the window's
// message; the tool's lines, which also say where the run looked. `despues`
// follows the missing working folder's sentence (what the run left as it was).
std::string TextoParada(Desenlace desenlace, const Parada& parada, QuienPregunta quien,
                        std::string_view despues = {});
// The export says it has written nothing.
std::string TextoParada(const exporter::ResultadoExportacion& resultado, QuienPregunta quien);
template <class Resumen>
std::string TextoParada(const Resultado<Resumen>& resultado, QuienPregunta quien) {
    return TextoParada(resultado.desenlace, resultado.parada, quien);
}

// The window's one message for a run: the folder's notices, then "Proceso
// finalizado" or the stop.
template <class Resumen>
std::string MensajeVentana(const Resultado<Resumen>& resultado) {
    return workdir::ConAvisos(resultado.avisosCarpeta, resultado.finalizado()
                                                  ? std::string(kProcesoFinalizado)
                                                  : TextoParada(resultado, QuienPregunta::Ventana));
}

// An import's summary as the tool prints it after "Proceso finalizado" and
// the backup entry's report keeps it: "Filas escritas:" and a line per table,
// then TextoOmitidosYAvisos.
std::string TextoResumen(const importer::ResumenImportacion& resumen);
// The records left out by reason, and an "Aviso:" line per warning.
std::string TextoOmitidosYAvisos(const importer::ResumenImportacion& resumen);
// A restore's, as the tool prints it and the new entry's report keeps it.
std::string TextoResumen(const importer::ResumenRestauracion& resumen);

// What the tool prints on its standard output for a finished run.
std::string Salida(const importer::ResultadoImportacion& resultado);
std::string Salida(const exporter::ResultadoExportacion& resultado);
std::string Salida(const importer::ResultadoRestauracion& resultado);
std::string Salida(const importer::ResultadoNivelex& resultado);
// For a check that got as far as the working folder (finished, or stopped
// there): whether the import would finish, the templates and, when it
// would, the rows and the summary.
std::string Salida(const std::filesystem::path& archivoXml, const importer::ResultadoComprobacion& resultado);
// `restore --list`: one line per entry.
std::string Salida(const importer::ListaCopias& lista);

} // namespace tt::mensajes
