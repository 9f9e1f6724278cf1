/*
 * Turns the command-line words, without the program name, into an Orden for one command, and
 * throws ErrorDeUso for any misuse. LeerArgumentos first accepts a lone --help, -h or --version.
 * Next it checks whether a known command asks for help, then lets LeerOpciones fill the command's
 * optional fields and its single file through a map from option names to those fields. The usage
 * and help texts are assembled from constant pieces that are shared between the full help and the
 * per-command help.
 */
#include "arguments.hpp"

#include <algorithm>
#include <map>

#include "platform/xml/xml_document.hpp"

namespace tt::cli {

namespace {

// The options a command accepts, each filled at most once.
using Opciones = std::map<std::string, std::optional<std::string>*>;

using Iterador = std::vector<std::string>::const_iterator;

// Only words before "--" count. "import -- --help" names a file called --help, while "import
// --workdir --help" still asks for help.
bool PideAyuda(Iterador desde, Iterador hasta) {
    const auto fin = std::find(desde, hasta, "--");
    return std::any_of(desde, fin, [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// Reads the command's arguments into its file (none when `archivo` is null)
// and options.
void LeerOpciones(const std::string& comando, Iterador desde, Iterador hasta, std::string* archivo,
                  const Opciones& opciones) {
    // Only one file argument is allowed; `hayArchivo` records that it has been taken.
    bool hayArchivo = false;
    bool soloArchivos = false;
    for (auto it = desde; it != hasta; ++it) {
        const std::string& argumento = *it;
        // Only the first "--" switches to positional words; a later "--" is then taken as a file
        // name.
        if (!soloArchivos && argumento == "--") {
            soloArchivos = true;
            continue;
        }
        // The length check makes a lone "-" a file argument rather than an option.
        if (!soloArchivos && argumento.size() > 1 && argumento[0] == '-') {
            // "--workdir=C:\x" splits at the first '=', so the value may itself contain '='.
            const auto igual = argumento.find('=');
            const std::string nombre = argumento.substr(0, igual);
            const auto opcion = opciones.find(nombre);
            if (opcion == opciones.end())
                throw ErrorDeUso("la opción " + nombre + " no existe para " + comando);
            std::string valor;
            if (igual != std::string::npos) {
                valor = argumento.substr(igual + 1);
            } else {
                // The next word is taken as the value even when it starts with '-'. "--workdir
                // --template" makes "--template" the folder.
                if (++it == hasta) throw ErrorDeUso("falta el valor de " + nombre);
                valor = *it;
            }
            // Both "--workdir=" and an empty next word are rejected.
            if (valor.empty()) throw ErrorDeUso("el valor de " + nombre + " está vacío");
            // The optional being already filled is what marks a repeat; the map points straight at
            // the order's fields.
            if (opcion->second->has_value())
                throw ErrorDeUso("la opción " + nombre + " aparece dos veces");
            *opcion->second = std::move(valor);
            continue;
        }
        // With no file slot (nivelex), any positional word is extra; otherwise any word after the
        // first file is.
        if (!archivo || hayArchivo) throw ErrorDeUso("sobra el argumento " + argumento);
        if (argumento.empty()) throw ErrorDeUso("el nombre del archivo está vacío");
        *archivo = argumento;
        hayArchivo = true;
    }
    // A command with a file slot must be given its file.
    if (archivo && !hayArchivo) throw ErrorDeUso("falta el archivo XML para " + comando);
}

constexpr const char* kUsoImportar =
    "  transtavora import ARCHIVO.xml [--workdir CARPETA] [--app-dir CARPETA] [--template CÓDIGO]\n";
constexpr const char* kUsoExportar = "  transtavora export ARCHIVO.xml [--workdir CARPETA]\n";
constexpr const char* kUsoNivelex = "  transtavora nivelex [--app-dir CARPETA] [--desde ARCHIVO.csv]\n";

constexpr const char* kAyudaImportar =
    "  import   Reconstruye las tablas de trabajo de Horavant a partir de una\n"
    "           exportación XML de Velmora. Si algo falla, no cambia ninguna tabla.\n";
constexpr const char* kAyudaExportar =
    "  export   Escribe el horario calculado por Horavant como documento XML de\n"
    "           Velmora, junto al archivo dado, con el nombre \"ResultadoTavora\"\n"
    "           seguido del nombre de ese archivo.\n";
constexpr const char* kAyudaNivelex =
    "  nivelex  Escribe la tabla NIVELEX.DBF en la salida estándar como CSV\n"
    "           (X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO, en UTF-8). Con --desde, la\n"
    "           reconstruye a partir de un CSV así; si algo falla, deja la anterior.\n";

constexpr const char* kOpcionWorkdir =
    "  --workdir CARPETA    Carpeta de trabajo de Horavant. Por omisión, la de la\n"
    "                       variable TRANSTAVORA_WORKDIR; si no está definida,\n"
    "                       C:\\HTEMP (fuera de Windows, en la unidad C: del prefijo\n"
    "                       de Wine).\n";
constexpr const char* kOpcionAppDir =
    "  --app-dir CARPETA    Carpeta donde está NIVELEX.DBF. Por omisión, la del\n"
    "                       programa.\n";
constexpr const char* kOpcionTemplate =
    "  --template CÓDIGO    Plantilla de jornada que se usa cuando el archivo\n"
    "                       ofrece varias. Sin ella, la importación se detiene y\n"
    "                       muestra las plantillas disponibles; con un código que\n"
    "                       el archivo no ofrece, se detiene sin cambiar nada.\n";
constexpr const char* kOpcionDesde =
    "  --desde ARCHIVO.csv  Reconstruye NIVELEX.DBF con las filas de ese CSV (con\n"
    "                       la cabecera X_OFERTAMATRIG;NIVEL_ABREV;ESTUDIO). Rechaza\n"
    "                       claves repetidas o no enteras y textos que la tabla\n"
    "                       cortaría o no puede guardar.\n";

// Whole mebibytes, with integer division rounding down.
std::string LimiteArchivo() {
    return "El archivo XML no puede pasar de " + std::to_string(xml::kMaxDocumentBytes / (1024 * 1024)) +
           " MB.\n";
}

constexpr const char* kCodigosDeSalida =
    "Código de salida: 0 si el proceso termina (\"Proceso finalizado\" y un\n"
    "resumen en la salida estándar); 1 si se detiene (el motivo, en la salida de\n"
    "errores) o si no se puede escribir el resumen; 2 si los argumentos no son\n"
    "válidos.\n";
constexpr const char* kCodigosNivelex =
    "Código de salida: 0 si termina (la tabla como CSV o, con --desde,\n"
    "\"Proceso finalizado\" y las filas escritas, en la salida estándar); 1 si se\n"
    "detiene (el motivo, en la salida de errores); 2 si los argumentos no son\n"
    "válidos.\n";

} // namespace

Orden LeerArgumentos(const std::vector<std::string>& argumentos) {
    if (argumentos.empty()) throw ErrorDeUso("falta la orden");
    const std::string& comando = argumentos.front();
    const bool soloUno = argumentos.size() == 1;
    // Accepted only as the only word; with anything after it, the word falls through to the error
    // below.
    if ((comando == "--help" || comando == "-h") && soloUno) return OrdenAyuda{};
    if (comando == "--version" && soloUno) return OrdenVersion{};

    const auto resto = argumentos.begin() + 1;
    const bool conocida = comando == "import" || comando == "export" || comando == "nivelex";
    // Checked before any option is read, so a help request wins even when the other words are
    // invalid.
    if (conocida && PideAyuda(resto, argumentos.end())) return OrdenAyuda{comando};
    if (comando == "import") {
        OrdenImportar orden;
        // The map holds pointers into `orden`, which is filled here before it is returned.
        LeerOpciones(comando, resto, argumentos.end(), &orden.archivo,
                     {{"--workdir", &orden.carpetaTrabajo},
                      {"--app-dir", &orden.carpetaAplicacion},
                      {"--template", &orden.plantilla}});
        return orden;
    }
    if (comando == "export") {
        OrdenExportar orden;
        LeerOpciones(comando, resto, argumentos.end(), &orden.archivo,
                     {{"--workdir", &orden.carpetaTrabajo}});
        return orden;
    }
    if (comando == "nivelex") {
        OrdenNivelex orden;
        LeerOpciones(comando, resto, argumentos.end(), nullptr,
                     {{"--app-dir", &orden.carpetaAplicacion}, {"--desde", &orden.desde}});
        return orden;
    }
    // A global flag followed by more words.
    if (comando == "--help" || comando == "-h" || comando == "--version")
        throw ErrorDeUso(comando + " no admite más argumentos");
    throw ErrorDeUso("orden desconocida: " + comando);
}

std::string TextoUso() {
    return std::string("Uso:\n") + kUsoImportar + kUsoExportar + kUsoNivelex +
           "  transtavora ORDEN --help\n"
           "  transtavora --help | --version\n";
}

// The complete help: usage, every command, every option, the file-size limit and the exit codes of
// import and export.
std::string TextoAyuda() {
    return "transtavora: intercambio de datos entre Velmora y Horavant.\n\n" + TextoUso() + "\n" +
           "Órdenes:\n" + kAyudaImportar + kAyudaExportar + kAyudaNivelex + "\n" + "Opciones:\n" +
           kOpcionWorkdir + kOpcionAppDir + kOpcionTemplate + kOpcionDesde + "\n" + LimiteArchivo() +
           "\n" + kCodigosDeSalida;
}

std::string TextoAyuda(const std::string& orden) {
    if (orden == "import")
        return std::string("Uso:\n") + kUsoImportar + "\n" + kAyudaImportar + "\nOpciones:\n" + kOpcionWorkdir +
               kOpcionAppDir + kOpcionTemplate + "\n" + LimiteArchivo() + "\n" + kCodigosDeSalida;
    if (orden == "export")
        return std::string("Uso:\n") + kUsoExportar + "\n" + kAyudaExportar + "\nOpciones:\n" + kOpcionWorkdir +
               "\n" + LimiteArchivo() + "\n" + kCodigosDeSalida;
    // nivelex reads no XML file, so its help leaves out the size limit and uses its own exit
    // codes.
    if (orden == "nivelex")
        return std::string("Uso:\n") + kUsoNivelex + "\n" + kAyudaNivelex + "\nOpciones:\n" + kOpcionAppDir +
               kOpcionDesde + "\n" + kCodigosNivelex;
    // An unknown command name gets the complete help.
    return TextoAyuda();
}

} // namespace tt::cli
