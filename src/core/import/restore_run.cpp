#include "import/restore_run.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "error.hpp"
#include "import/import_run.hpp"
#include "mensajes/frases.hpp"
#include "mensajes/mensajes.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/entry_kind.hpp"
#include "platform/file_operations.hpp"
#include "platform/paths.hpp"
#include "platform/read_file.hpp"
#include "platform/system_error.hpp"
#include "workdir/backups.hpp"
#include "workdir/names.hpp"
#include "workdir/staging_folder.hpp"
#include "workdir/working_folder.hpp"

namespace tt::importer {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

const std::string kNadaCambiado = std::string(" ") + mensajes::kNingunaTablaCambiada;

// Where a file stands among those an import replaces; none for any other.
std::optional<std::size_t> PuestoEnLaImportacion(const fs::path& nombre) {
    const auto& archivos = ArchivosQueReemplaza();
    for (std::size_t i = 0; i < archivos.size(); ++i)
        if (platform::SameNameNoCase(nombre, archivos[i])) return i;
    return std::nullopt;
}

constexpr std::uintmax_t kMaximoTabla = std::uintmax_t{1} << 30;

// The files of an entry that a restore puts back, in the order the import
// writes them; the report and anything a user dropped there stay. `extranos`
// takes what stands under a table's name but is no file (a link, say).
std::vector<fs::path> TablasDeLaCopia(const fs::path& copia, std::vector<platform::FolderEntry>* extranos = nullptr) {
    std::vector<std::pair<std::size_t, fs::path>> tablas;
    std::error_code error;
    for (const platform::FolderEntry& entrada : platform::ListFolder(copia, error)) {
        const auto puesto = PuestoEnLaImportacion(entrada.path.filename());
        if (!puesto) continue;
        if (entrada.kind == platform::EntryKind::File) tablas.emplace_back(*puesto, entrada.path);
        else if (extranos != nullptr) extranos->push_back(entrada);
    }
    std::sort(tablas.begin(), tablas.end());
    std::vector<fs::path> rutas;
    for (auto& [puesto, ruta] : tablas) rutas.push_back(std::move(ruta));
    return rutas;
}

// A table of the entry, read without following a link and without waiting
// on a pipe: the entry lies in a shared folder.
std::string Leer(const fs::path& archivo) {
    platform::WholeFile leido = platform::ReadWholeFile(archivo, kMaximoTabla, platform::Links::Refuse);
    if (leido.tooLarge)
        throw Error("No se puede leer " + DisplayPath(archivo) + " de la copia: ocupa " + std::to_string(leido.size) +
                    " bytes, demasiados para una tabla." + kNadaCambiado);
    if (leido.error)
        throw Error("No se puede leer " + DisplayPath(archivo) + " de la copia: " +
                    platform::ErrorReason(leido.error) + "." + kNadaCambiado);
    return std::move(leido.bytes);
}

bool EsTablaDeTrabajo(const fs::path& archivo) {
    for (const auto& tabla : TablasDeTrabajo())
        if (platform::SameNameNoCase(archivo.filename(), tabla)) return true;
    return false;
}

std::string NombreTabla(const fs::path& archivo) {
    std::string nombre = DisplayPath(archivo.stem());
    for (char& c : nombre)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return nombre;
}

// A figure of a report: a row count, or nullopt when it is no number a
// table could hold.
std::optional<std::size_t> Numero(const std::string& texto) {
    std::size_t valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (texto.empty() || error != std::errc() || fin != texto.data() + texto.size()) return std::nullopt;
    return valor;
}

// A report is data from a shared folder: what it says is shown, but never
// a control character that a terminal would obey.
std::string Imprimible(std::string texto) {
    for (char& c : texto)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
    return texto;
}

// The parts of an entry's report that the list shows; `avisos` takes a line
// for each figure that cannot be read.
CopiaGuardada LeerCopia(const fs::path& carpeta, const std::string& nombre, std::vector<std::string>& avisos) {
    CopiaGuardada copia;
    copia.nombre = nombre;
    copia.guardaTablas = !TablasDeLaCopia(carpeta / nombre).empty();
    std::string problema;
    std::istringstream lineas(workdir::LeerInforme(carpeta / nombre, &problema));
    if (!problema.empty())
        avisos.push_back("Aviso: no se puede leer el informe de la copia " + nombre + " (" +
                         DisplayPath(carpeta / nombre / workdir::kInforme) + "): " + problema +
                         "; lo que no dice se muestra como ?.");
    std::string linea;
    const auto valor = [&](std::string_view prefijo) -> std::optional<std::string> {
        if (linea.rfind(prefijo, 0) != 0) return std::nullopt;
        return linea.substr(prefijo.size());
    };
    const auto filas = [&](const char* tabla, const std::string& texto) {
        std::optional<std::size_t> numero = Numero(texto);
        if (!numero)
            avisos.push_back("Aviso: el informe de la copia " + nombre + " da a " + tabla + " \"" +
                             Imprimible(texto.substr(0, 40)) + "\" filas, que no es un número; se muestra como ?.");
        return numero;
    };
    bool primera = true;
    bool conProft = false, conAsigt = false;
    while (std::getline(lineas, linea)) {
        if (primera) {
            if (const auto del = linea.find(" del "); del != std::string::npos)
                copia.fechaHora = Imprimible(linea.substr(del + 5));
            primera = false;
        } else if (auto archivo = valor("Archivo: "); archivo && copia.origen.empty()) {
            copia.origen = Imprimible(*archivo);
        } else if (auto restaurada = valor("Copia restaurada: "); restaurada && copia.origen.empty()) {
            copia.origen = "restauración de " + Imprimible(*restaurada);
        } else if (auto proft = valor("  PROFT: "); proft && !conProft) {
            conProft = true;
            copia.filasProft = filas("PROFT", *proft);
        } else if (auto asigt = valor("  ASIGT: "); asigt && !conAsigt) {
            conAsigt = true;
            copia.filasAsigt = filas("ASIGT", *asigt);
        }
    }
    // An entry's name is its date and time: "aaaa-mm-dd_hh-mm-ss".
    if (copia.fechaHora.empty() && nombre.size() >= 19)
        copia.fechaHora = nombre.substr(8, 2) + "/" + nombre.substr(5, 2) + "/" + nombre.substr(0, 4) + " " +
                          nombre.substr(11, 2) + ":" + nombre.substr(14, 2) + ":" + nombre.substr(17, 2);
    return copia;
}

} // namespace

ResultadoRestauracion EjecutarRestauracion(const ParametrosRestauracion& p) {
    ResultadoRestauracion resultado;
    std::error_code ec;
    if (!fs::is_directory(p.carpetaTrabajo, ec)) {
        resultado.desenlace = Desenlace::FaltaCarpetaTrabajo;
        resultado.parada.buscado = p.carpetaTrabajo;
        return resultado;
    }
    workdir::CarpetaDeTrabajo carpeta(p.carpetaTrabajo);
    try {
        const Instante cuando = p.reloj();
        if (auto aviso = AvisoDelReloj(cuando)) carpeta.anotar({std::move(*aviso)});
        const std::vector<std::string> copias = workdir::NombresDeCopias(p.carpetaTrabajo);
        if (std::find(copias.begin(), copias.end(), p.copia) == copias.end())
            throw Error("No hay ninguna copia llamada \"" + p.copia + "\" en " +
                        DisplayPath(workdir::CarpetaCopias(p.carpetaTrabajo)) +
                        ". Las copias guardadas se ven con transtavora restore --list." + kNadaCambiado);
        const fs::path origen = workdir::CarpetaCopias(p.carpetaTrabajo) / platform::PathFromUtf8(p.copia);
        std::vector<platform::FolderEntry> extranos;
        const std::vector<fs::path> tablas = TablasDeLaCopia(origen, &extranos);
        if (!extranos.empty()) {
            const platform::FolderEntry& extrano = extranos.front();
            throw Error("La copia " + p.copia + " no se puede restaurar: " + DisplayPath(extrano.path) +
                        (extrano.kind == platform::EntryKind::Link     ? " es un enlace"
                         : extrano.kind == platform::EntryKind::Folder ? " es una carpeta"
                                                                       : " no es un archivo normal") +
                        ", no una tabla que guardara el programa." + kNadaCambiado);
        }
        if (tablas.empty())
            throw Error("La copia " + p.copia + " no guarda ninguna tabla: la importación que la hizo "
                        "encontró la carpeta de trabajo vacía. No hay nada que restaurar." +
                        kNadaCambiado);

        ResumenRestauracion& resumen = resultado.resumen;
        resumen.copiaRestaurada = p.copia;
        workdir::CarpetaProvisional provisional(p.carpetaTrabajo);
        for (const fs::path& tabla : tablas) {
            const fs::path copiada = provisional.ruta() / tabla.filename();
            if (const std::error_code error = platform::WriteNewFile(copiada, Leer(tabla)))
                throw Error("No se puede copiar " + DisplayPath(tabla) + " en " + DisplayPath(provisional.ruta()) +
                            ": " + platform::ErrorReason(error) + "." + kNadaCambiado);
            // Read through, as Horavant will: a damaged table stops here.
            if (EsTablaDeTrabajo(copiada))
                resumen.filasPorTabla.emplace_back(NombreTabla(copiada),
                                                     dbf::Table(copiada, dbf::OpenMode::Shared).recordCount());
        }
        const std::string informe = "Restauración del " + TextoFechaHora(FechaHoraDe(cuando)) +
                                    "\nCopia restaurada: " + p.copia + "\nCarpeta de trabajo: " +
                                    DisplayPath(p.carpetaTrabajo) + "\n\n" + mensajes::kProcesoFinalizado +
                                    "\n" + mensajes::TextoResumen(resumen);
        workdir::Publicacion publicacion = provisional.publicar(
            ArchivosQueReemplaza(), informe, cuando,
            "Ciérrelo y vuelva a restaurar la copia; " + mensajes::EnMinuscula(mensajes::kNingunaTablaCambiada));

        resumen.copia = std::move(publicacion.copia);
        carpeta.anotar(std::move(publicacion.avisos));
        resultado.avisosCarpeta = carpeta.avisos();
        return resultado;
    } catch (const Error& error) {
        throw Error(carpeta.conAvisos(error.what()));
    }
}

ListaCopias ListarCopias(const fs::path& carpetaTrabajo) {
    ListaCopias lista;
    std::error_code ec;
    if (!fs::is_directory(carpetaTrabajo, ec)) {
        lista.desenlace = Desenlace::FaltaCarpetaTrabajo;
        lista.parada.buscado = carpetaTrabajo;
        return lista;
    }
    const workdir::CarpetaDeTrabajo carpeta(carpetaTrabajo);
    lista.avisosCarpeta = carpeta.avisos();
    try {
        const std::vector<std::string> nombres = workdir::NombresDeCopias(carpetaTrabajo, &lista.avisosCarpeta);
        for (auto it = nombres.rbegin(); it != nombres.rend(); ++it)
            lista.resumen.push_back(LeerCopia(workdir::CarpetaCopias(carpetaTrabajo), *it, lista.avisosCarpeta));
    } catch (const Error& error) {
        throw Error(carpeta.conAvisos(error.what()));
    }
    return lista;
}

} // namespace tt::importer
