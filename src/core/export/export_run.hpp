#pragma once

// The export run: Horavant's solution (SOLUC) and the working tables into a
// Velmora timetable document, saved beside the chosen file.

#include "platform/xml/element_writer.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reloj.hpp"
#include "desenlace.hpp"

namespace tt::xml {
class Document;
}

namespace tt::exporter {

// The instant written in the output's `fecha`.
using tt::Instante;
using tt::Reloj;
using tt::RelojDelSistema;

// Makes the writer of the output document, given the loaded file (whose
// prolog the output keeps) and the output's path.
using CreadorEscritor =
    std::function<std::unique_ptr<xml::ElementWriter>(xml::Document& cargado, const std::filesystem::path& salida)>;
// Writes the document into the file as it is built (xml::StreamWriter), so
// it is never held whole.
std::unique_ptr<xml::ElementWriter> EscritorDirecto(xml::Document& cargado, const std::filesystem::path& salida);

struct ParametrosExportacion {
    std::filesystem::path archivoXml;     // ArchivoXML: the Velmora file imported earlier
    std::filesystem::path carpetaTrabajo; // Horavant's working folder
    Reloj reloj = RelojDelSistema;
    CreadorEscritor escritor = EscritorDirecto;
};

struct ResumenExportacion {
    std::size_t profesores = 0;          // teacher groups written (PROFT rows)
    std::size_t sesiones = 0;            // lesson groups written
    std::size_t sesionesSinProfesor = 0; // placed SOLUC rows whose PROF matches no teacher
    std::size_t sinTramo = 0;            // lessons whose day and period found no DIASHORAST row
    std::size_t sinMateria = 0;          // lessons whose subject and unit found no ASIGT row
    std::size_t sinUnidad = 0;           // lessons whose unit found no GRUPOST row
    std::filesystem::path archivoSalida;
};

using ResultadoExportacion = Resultado<ResumenExportacion>;

// "ResultadoTavora" + the chosen file's name, in the chosen file's folder.
std::filesystem::path NombreSalida(const std::filesystem::path& archivoXml);

// Stops before any work (no file, no working folder, no SOLUC.DBF or
// PERIODOS.DBF in it) come back as the result's Desenlace; every other
// failure throws tt::Error
// with the message to show (after the folder's notices, when there are any),
// closes every table it opened and writes nothing. Temporary files that
// killed exports left beside the output are removed.
ResultadoExportacion EjecutarExportacion(const ParametrosExportacion& parametros);

} // namespace tt::exporter
