/*
 * Builds the plain-text report and the backup-entry record that a finished import leaves behind.
 * The report gives the run's time, the XML file's displayed path, size and modification time, the
 * chosen template and the working folder, followed by the closing message and the summary text.
 * The record carries the import kind, the run's time, the file's displayed path and the rows per
 * table. A size or date that cannot be read is shown as "desconocido" or "desconocida", so it
 * never stops the report.
 */
#include "import/import_report.hpp"

#include <chrono>

#include "messages/phrases.hpp"
#include "messages/messages.hpp"
#include "platform/display_path.hpp"

namespace tt::importer {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

// Converts the filesystem clock's value to the system clock and then to time_t. It is formatted
// with the run's own utc flag, so the file date and the import date in the report use the same
// zone.
std::string FechaDelArchivo(const fs::path& archivo, bool utc) {
    std::error_code error;
    const auto modificado = fs::last_write_time(archivo, error);
    if (error) return "desconocida";
    const auto enSistema = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(modificado));
    return TextoFechaHora(FechaHoraDe(Instante{std::chrono::system_clock::to_time_t(enSistema), utc}));
}

} // namespace

std::string InformeImportacion(const fs::path& archivoXml, const fs::path& carpetaTrabajo, const Instante& cuando,
                               const std::string& plantilla, const ResumenImportacion& resumen) {
    std::error_code error;
    const auto tamano = fs::file_size(archivoXml, error);
    std::string texto = "Importación del " + TextoFechaHora(FechaHoraDe(cuando)) + "\n";
    texto += "Archivo: " + DisplayPath(archivoXml) + "\n";
    // The error_code form of file_size reports failure through `error` instead of throwing, so an
    // unreadable size becomes a word rather than an exception.
    texto += "Tamaño del archivo: " + (error ? std::string("desconocido") : std::to_string(tamano) + " bytes") +
             "\n";
    texto += "Fecha del archivo: " + FechaDelArchivo(archivoXml, cuando.utc) + "\n";
    // An empty code means the document offered no school-day template.
    texto += "Plantilla: " + (plantilla.empty() ? std::string("ninguna (el archivo no ofrece plantillas de jornada)")
                                                : plantilla) +
             "\n";
    texto += "Carpeta de trabajo: " + DisplayPath(carpetaTrabajo) + "\n\n";
    return texto + mensajes::kProcesoFinalizado + "\n" + mensajes::TextoResumen(resumen);
}

workdir::RegistroCopia RegistroImportacion(const fs::path& archivoXml, const Instante& cuando,
                                           const ResumenImportacion& resumen) {
    return {workdir::TipoDeCopia::Importacion, FechaHoraDe(cuando), DisplayPath(archivoXml), {},
            resumen.filasPorTabla};
}

} // namespace tt::importer
