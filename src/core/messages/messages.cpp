/*
 * Turns run results into the Spanish text that the command-line tool prints and the window shows.
 * TextoParada picks a headline for each outcome from the phrase constants. For the tool only, it
 * adds a second line from DondeSeHaBuscado about what stood at the searched path. The
 * working-folder and SOLUC stops build their whole text instead. Each Salida starts with the
 * finished phrase and adds counts, and TextoOmitidosYAvisos is shared by the import summary and
 * the check report.
 */
#include "messages/messages.hpp"

#include "import/template_choice.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "platform/system_error.hpp"

namespace tt::mensajes {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

// The stop's second line for the tool: what stood where the run looked.
std::string DondeSeHaBuscado(Desenlace desenlace, const Parada& parada) {
    const std::string ruta = DisplayPath(parada.buscado);
    switch (desenlace) {
    case Desenlace::NoExisteArchivo:
        // What was found at the path picks the wording. Hallazgo values not listed here, NoExiste
        // among them, fall to the generic line, e.g. "Se ha buscado X.".
        switch (parada.hallado) {
        case Hallazgo::SinIndicar:
            return "No se ha indicado ningún archivo.";
        case Hallazgo::Carpeta:
            return ruta + " es una carpeta, no un archivo.";
        case Hallazgo::NoNormal:
            return ruta + " no es un archivo normal.";
        case Hallazgo::NoSePuedeVer:
            return "No se puede ver " + ruta + ": " + platform::ErrorReason(parada.error) + ".";
        default:
            return "Se ha buscado " + ruta + ".";
        }
    case Desenlace::FaltaNivelex:
        // Here the path is the folder searched for NIVELEX.DBF, so the findings speak of a folder
        // rather than a file.
        switch (parada.hallado) {
        case Hallazgo::NoExiste:
            return "Se ha buscado en la carpeta " + ruta + ", que no existe.";
        case Hallazgo::NoEsCarpeta:
            return "Se ha buscado en " + ruta + ", que no es una carpeta.";
        default:
            return "Se ha buscado en la carpeta " + ruta + ".";
        }
    case Desenlace::FaltaPeriodos:
        return "Se ha buscado en la carpeta de trabajo " + ruta + ".";
    // Only the three early stops that reach TextoParada's second line have wording here; any other
    // outcome gives an empty string.
    default:
        return "";
    }
}

std::string Cuenta(std::size_t numero) { return std::to_string(numero); }

} // namespace

std::string SinCarpetaDeTrabajo(const fs::path& carpeta) {
    return "No existe la carpeta de trabajo de Horavant " + DisplayPath(carpeta) + ".";
}

std::string ComoElegirCarpetaDeTrabajo(QuienPregunta quien) {
    // Built as one sentence: the fixed opening, then the route that `quien` can use. Whatever
    // SystemWorkDirSetting reports follows after a semicolon when it is not empty, and a final
    // period closes it.
    std::string texto = "Esa carpeta la crea Horavant: ábralo antes, o ";
    texto += quien == QuienPregunta::LineaDeOrdenes
                 ? "indique otra carpeta con --workdir CARPETA o con la variable de entorno TRANSTAVORA_WORKDIR"
                 : "abra este programa con otra carpeta en la variable de entorno TRANSTAVORA_WORKDIR";
    if (const std::string otro = platform::SystemWorkDirSetting(); !otro.empty()) texto += "; " + otro;
    return texto + ".";
}

// `despues` is used only by the missing-working-folder case.
std::string TextoParada(Desenlace desenlace, const Parada& parada, QuienPregunta quien, std::string_view despues) {
    std::string mensaje;
    switch (desenlace) {
    case Desenlace::Finalizado:
        return kProcesoFinalizado;
    case Desenlace::NoExisteArchivo:
        mensaje = kNoExisteArchivo;
        break;
    case Desenlace::FaltaNivelex:
        mensaje = kNivelexNoEncontrado;
        break;
    case Desenlace::FaltaPeriodos:
        mensaje = kPeriodosNoEncontrado;
        break;
    case Desenlace::FaltaCarpetaTrabajo:
        // Either shell needs the way out; each names what it can use.
        return SinCarpetaDeTrabajo(parada.buscado) + std::string(despues) + "\n" + ComoElegirCarpetaDeTrabajo(quien);
    case Desenlace::FaltaSoluc:
        // This text is the same for both shells and ends with the no-file phrase itself, so it
        // takes no `despues`.
        return "No hay horario que exportar: falta SOLUC.DBF en la carpeta de trabajo " +
               DisplayPath(parada.buscado) +
               ". Calcule primero el horario en Horavant (tras importar el archivo de Velmora) y vuelva a exportar. " +
               kNingunArchivoEscrito;
    }
    // The window shows the headline alone, while the tool adds a line. E.g. for a NIVELEX folder
    // that does not exist, the ATENCIÓN headline is followed by "Se ha buscado en la carpeta X,
    // que no existe.".
    if (quien == QuienPregunta::Ventana) return mensaje;
    return mensaje + "\n" + DondeSeHaBuscado(desenlace, parada);
}

std::string TextoParada(const exporter::ResultadoExportacion& resultado, QuienPregunta quien) {
    return TextoParada(resultado.desenlace, resultado.parada, quien, std::string(" ") + kNingunArchivoEscrito);
}

std::string TextoResumen(const importer::ResumenImportacion& resumen) {
    std::string texto = "Filas escritas:\n";
    for (const auto& [tabla, filas] : resumen.filasPorTabla) texto += "  " + tabla + ": " + Cuenta(filas) + "\n";
    return texto + TextoOmitidosYAvisos(resumen);
}

std::string TextoOmitidosYAvisos(const importer::ResumenImportacion& resumen) {
    std::string texto;
    // The omissions heading always appears, with "ninguno" when there are none; warning lines
    // appear only when there are warnings.
    if (resumen.omitidos.empty()) {
        texto += "Registros omitidos: ninguno\n";
    } else {
        texto += "Registros omitidos:\n";
        for (const auto& [motivo, cuenta] : resumen.omitidos) texto += "  " + motivo + ": " + Cuenta(cuenta) + "\n";
    }
    for (const auto& [motivo, cuenta] : resumen.avisos) texto += "Aviso: " + motivo + ": " + Cuenta(cuenta) + "\n";
    return texto;
}

std::string TextoResumen(const importer::ResumenRestauracion& resumen) {
    std::string texto = "Copia restaurada: " + resumen.copiaRestaurada + "\nFilas restauradas:\n";
    for (const auto& [tabla, filas] : resumen.filasPorTabla) texto += "  " + tabla + ": " + Cuenta(filas) + "\n";
    return texto;
}

namespace {

std::string CopiaSustituida(const fs::path& copia) {
    return "Copia de las tablas sustituidas: " + DisplayPath(copia) + "\n";
}

} // namespace

std::string Salida(const importer::ResultadoImportacion& resultado) {
    return std::string(kProcesoFinalizado) + "\n" + TextoResumen(resultado.resumen) +
           CopiaSustituida(resultado.resumen.copia);
}

std::string Salida(const exporter::ResultadoExportacion& resultado) {
    const exporter::ResumenExportacion& resumen = resultado.resumen;
    std::string texto = std::string(kProcesoFinalizado) + "\n" + "Archivo escrito: " +
                        DisplayPath(resumen.archivoSalida) + "\n" + "Profesores: " + Cuenta(resumen.profesores) +
                        "\n" + "Sesiones: " + Cuenta(resumen.sesiones) + "\n";
    // Warnings follow this fixed order and print only when nonzero. E.g. 3 sessions without a time
    // slot and no other gaps add just "Aviso: sesiones sin tramo horario: 3".
    const std::pair<const char*, std::size_t> avisos[] = {
        {"sesiones sin profesor", resumen.sesionesSinProfesor},
        {"sesiones sin tramo horario", resumen.sinTramo},
        {"sesiones sin materia", resumen.sinMateria},
        {"sesiones sin unidad", resumen.sinUnidad},
    };
    for (const auto& [aviso, cuenta] : avisos)
        if (cuenta > 0) texto += "Aviso: " + std::string(aviso) + ": " + Cuenta(cuenta) + "\n";
    return texto;
}

std::string Salida(const importer::ResultadoRestauracion& resultado) {
    return std::string(kProcesoFinalizado) + "\n" + TextoResumen(resultado.resumen) +
           CopiaSustituida(resultado.resumen.copia);
}

std::string Salida(const importer::ResultadoNivelex& resultado) {
    const importer::ResumenNivelex& resumen = resultado.resumen;
    // Shown, the table is the whole output, for a script to redirect.
    if (resumen.archivoEscrito.empty()) return resumen.csv;
    // When the table was written to a file, only its path and the row count are reported.
    return std::string(kProcesoFinalizado) + "\n" + "Archivo escrito: " + DisplayPath(resumen.archivoEscrito) +
           "\n" + "Filas: " + Cuenta(resumen.filas) + "\n";
}

std::string Salida(const fs::path& archivoXml, const importer::ResultadoComprobacion& resultado) {
    const importer::ResumenComprobacion& r = resultado.resumen;
    // A check would stop if it recorded a stop or did not finish. In that case the verdict, any
    // interruption and the templates are shown, but no row counts or summary.
    const bool detendria = r.parada || !resultado.finalizado();
    std::string texto = "Comprobación de " + DisplayPath(archivoXml) +
                        (detendria ? ": la importación se detendría.\n" : ": la importación terminaría.\n");
    if (r.interrumpida) texto += *r.interrumpida + "\n";
    if (r.plantillas.plantillas.empty()) {
        texto += "Plantillas del archivo: ninguna\n";
    } else {
        texto += "Plantillas del archivo:\n";
        for (const auto& plantilla : r.plantillas.plantillas) texto += importer::LineaPlantilla(plantilla) + "\n";
    }
    if (detendria) return texto;
    texto += "Filas por tabla (escribiría / hay ahora):\n";
    // The current count is printed when the table could be read, and the text in sinLeer
    // otherwise. E.g. 12 rows to write and 10 now gives "  PROFT: 12 / 10".
    for (const auto& filas : r.filas)
        texto += "  " + filas.tabla + ": " + Cuenta(filas.escribiria) + " / " +
                 (filas.ahora ? Cuenta(*filas.ahora) : filas.sinLeer) + "\n";
    return texto + TextoOmitidosYAvisos(r.importacion);
}

std::string Salida(const importer::ListaCopias& lista) {
    // Unknown row counts and empty date or origin fields print as "?", so every line keeps the
    // same columns.
    const auto filas = [](const std::optional<std::size_t>& numero) { return numero ? Cuenta(*numero) : "?"; };
    std::string texto;
    for (const auto& copia : lista.resumen) {
        texto += copia.nombre + "  " + (copia.fechaHora.empty() ? "?" : copia.fechaHora) + "  " +
                 (copia.origen.empty() ? "?" : copia.origen) + "  PROFT " + filas(copia.filasProft) + "  ASIGT " +
                 filas(copia.filasAsigt);
        if (!copia.guardaTablas) texto += "  (sin tablas que restaurar)";
        texto += "\n";
    }
    return texto;
}

} // namespace tt::mensajes
