/*
 * Lists the backup entries of a working folder and puts one of them back. ListarCopias reads the
 * entry names and passes each to LeerCopia, which reads the entry's record into a CopiaGuardada
 * and adds a warning for each value it cannot use. EjecutarRestauracion first checks that the
 * named entry exists. It then collects the entry's tables in import order and copies them into a
 * staging folder, counting the rows of the working tables. Finally it publishes that folder, which
 * swaps the tables in and keeps the replaced ones as a new entry. Any tt::Error is thrown again
 * with the folder's notices added.
 */
#include "import/restore_run.hpp"

#include <algorithm>

#include "error.hpp"
#include "import/import_run.hpp"
#include "messages/phrases.hpp"
#include "messages/messages.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/entry_kind.hpp"
#include "platform/file_operations.hpp"
#include "platform/paths.hpp"
#include "platform/read_file.hpp"
#include "platform/system_error.hpp"
#include "workdir/registro_copia.hpp"
#include "workdir/backups.hpp"
#include "workdir/names.hpp"
#include "workdir/carpeta_provisional.hpp"
#include "workdir/carpeta_de_trabajo.hpp"

namespace tt::importer {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

// Added to each error raised before publishing. Its leading blank separates it from the sentence
// it follows.
const std::string kNadaCambiado = std::string(" ") + mensajes::kNingunaTablaCambiada;

// Where a file stands among those an import replaces; none for any other.
std::optional<std::size_t> PuestoEnLaImportacion(const fs::path& nombre) {
    // The first name in ArchivosQueReemplaza that matches without regard to letter case gives the
    // position.
    const auto& archivos = ArchivosQueReemplaza();
    for (std::size_t i = 0; i < archivos.size(); ++i)
        if (platform::SameNameNoCase(nombre, archivos[i])) return i;
    return std::nullopt;
}

// 2^30 bytes, or 1 GiB: the largest table that Leer will read.
constexpr std::uintmax_t kMaximoTabla = std::uintmax_t{1} << 30;

// The files of an entry that a restore puts back, in the order the import
// writes them; the report and anything a user dropped there stay. `extranos`
// takes what stands under a table's name but is no file (a link, say).
std::vector<fs::path> TablasDeLaCopia(const fs::path& copia, std::vector<platform::FolderEntry>* extranos = nullptr) {
    // Each table is paired with its position so that sorting the pairs orders the tables by that
    // position. Two names that differ only in case fall at the same position and are then ordered
    // by path.
    std::vector<std::pair<std::size_t, fs::path>> tablas;
    std::error_code error;
    for (const platform::FolderEntry& entrada : platform::ListFolder(copia, error)) {
        const auto puesto = PuestoEnLaImportacion(entrada.path.filename());
        if (!puesto) continue;
        // Names outside the import's set are skipped. Anything that is not a regular file is
        // returned only through `extranos`.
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
    // The size limit is checked before any read error, so an oversized table is reported as too
    // large.
    platform::WholeFile leido = platform::ReadWholeFile(archivo, kMaximoTabla, platform::Links::Refuse);
    if (leido.tooLarge)
        throw Error("No se puede leer " + DisplayPath(archivo) + " de la copia: ocupa " + std::to_string(leido.size) +
                    " bytes, demasiados para una tabla." + kNadaCambiado);
    if (leido.error)
        throw Error("No se puede leer " + DisplayPath(archivo) + " de la copia: " +
                    platform::ErrorReason(leido.error) + "." + kNadaCambiado);
    return std::move(leido.bytes);
}

// Only these tables have their rows counted in the summary.
bool EsTablaDeTrabajo(const fs::path& archivo) {
    for (const auto& tabla : TablasDeTrabajo())
        if (platform::SameNameNoCase(archivo.filename(), tabla)) return true;
    return false;
}

// Only ASCII letters are raised to upper case: "proft.dbf" gives "PROFT".
std::string NombreTabla(const fs::path& archivo) {
    std::string nombre = DisplayPath(archivo.stem());
    for (char& c : nombre)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return nombre;
}

// A record is data from a shared folder: what it says is shown, but never
// a control character that a terminal would obey.
std::string Imprimible(std::string texto) {
    // Bytes at or above 0x80 are left untouched, so multibyte UTF-8 text comes through whole.
    for (char& c : texto)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
    return texto;
}

// The parts of an entry's record that the list shows; `avisos` takes a line
// for each that cannot be read. The report (kInforme) is never read: it is
// written for people, in words that may change.
CopiaGuardada LeerCopia(const fs::path& carpeta, const std::string& nombre, std::vector<std::string>& avisos) {
    CopiaGuardada copia;
    copia.nombre = nombre;
    // Set whether or not the record can be read, because it comes from the entry's files and not
    // from its record.
    copia.guardaTablas = !TablasDeLaCopia(carpeta / nombre).empty();
    // An entry's name is its date and time: "aaaa-mm-dd_hh-mm-ss".
    const std::string fechaDelNombre = nombre.substr(8, 2) + "/" + nombre.substr(5, 2) + "/" + nombre.substr(0, 4) +
                                       " " + nombre.substr(11, 2) + ":" + nombre.substr(14, 2) + ":" +
                                       nombre.substr(17, 2);
    // Opening shared by every warning that valor raises.
    const std::string aviso = "Aviso: el registro de la copia " + nombre;
    const workdir::RegistroEncontrado registro = workdir::LeerRegistro(carpeta / nombre);
    // An entry without a record keeps only the date from its name. Its origen stays empty and its
    // row counts stay nullopt, which the list shows as "?".
    if (!registro.existe) {
        copia.fechaHora = fechaDelNombre;
        avisos.push_back("Aviso: la copia " + nombre + " no tiene registro (" + workdir::kRegistro +
                         "), como las que hacían las versiones anteriores: su fecha es la de su nombre, y el "
                         "archivo y las filas se muestran como ?. Su informe, " +
                         DisplayPath(carpeta / nombre / workdir::kInforme) + ", cuenta lo que hizo." +
                         (copia.guardaTablas ? " Se puede restaurar igual." : ""));
        return copia;
    }
    // A record that exists but cannot be parsed is treated like a missing one. It gets a different
    // warning.
    if (!registro.problema.empty()) {
        copia.fechaHora = fechaDelNombre;
        avisos.push_back("Aviso: no se puede leer el registro de la copia " + nombre + " (" +
                         DisplayPath(carpeta / nombre / workdir::kRegistro) + "): " + registro.problema +
                         "; lo que no dice se muestra como ?.");
        return copia;
    }
    // The value under `clave` checked by `leer`; nullopt, with a warning,
    // when it is not what a run writes, or is missing where a run always
    // writes it.
    const auto valor = [&](const std::string& clave, auto leer, const std::string& queEs, const char* enSuLugar,
                           bool puedeFaltar = false) {
        const auto hay = registro.valores.find(clave);
        // `leido` is the optional type that `leer` returns, default-constructed as empty. The same
        // lambda therefore serves dates, types, names and counts.
        decltype(leer(std::string_view{})) leido;
        if (hay == registro.valores.end()) {
            if (!puedeFaltar) avisos.push_back(aviso + " no dice " + clave + "; " + enSuLugar + ".");
        } else if (leido = leer(hay->second); !leido) {
            avisos.push_back(aviso + " da a " + clave + " \"" + Imprimible(hay->second.substr(0, 40)) +
                             "\", que no es " + queEs + "; " + enSuLugar + ".");
        }
        return leido;
    };
    const auto fecha = valor("fecha", workdir::FechaDeRegistro, "una fecha", "se toma la de su nombre");
    copia.fechaHora = fecha ? TextoFechaHora(*fecha) : fechaDelNombre;
    // When the type is missing or unknown, `tipo` is nullopt and matches neither branch, so origen
    // stays empty.
    const auto tipo = valor("tipo", workdir::TipoDeRegistro, "una importación ni una restauración",
                            "se muestra como ?");
    if (tipo == workdir::TipoDeCopia::Importacion) {
        // This reader accepts any text, so the "is not" wording (`queEs`) is never shown for this
        // key.
        const auto archivo = valor("archivo", [](std::string_view v) { return std::optional<std::string>(v); },
                                   "", "se muestra como ?");
        if (archivo) copia.origen = Imprimible(*archivo);
    } else if (tipo == workdir::TipoDeCopia::Restauracion) {
        const auto restaurada = valor(
            "copia",
            [](std::string_view v) {
                return workdir::EsNombreDeCopia(v) ? std::optional<std::string>(v) : std::nullopt;
            },
            "el nombre de una copia", "se muestra como ?");
        if (restaurada) copia.origen = "restauración de " + *restaurada;
    }
    // A restore names only the tables its entry held.
    copia.filasProft = valor(workdir::ClaveFilas("PROFT"), workdir::FilasDeRegistro, "un número de filas",
                             "se muestra como ?", true);
    // Passing true for puedeFaltar means a missing row count stays nullopt without a warning.
    copia.filasAsigt = valor(workdir::ClaveFilas("ASIGT"), workdir::FilasDeRegistro, "un número de filas",
                             "se muestra como ?", true);
    return copia;
}

} // namespace

ResultadoRestauracion EjecutarRestauracion(const ParametrosRestauracion& p) {
    ResultadoRestauracion resultado;
    std::error_code ec;
    // A missing working folder is reported through the result rather than thrown. The error_code
    // overload keeps is_directory from throwing.
    if (!fs::is_directory(p.carpetaTrabajo, ec)) {
        resultado.desenlace = Desenlace::FaltaCarpetaTrabajo;
        resultado.parada.buscado = p.carpetaTrabajo;
        return resultado;
    }
    // Lives across the whole try block, so the catch below can attach the folder's notices to any
    // error.
    workdir::CarpetaDeTrabajo carpeta(p.carpetaTrabajo);
    try {
        // Read once, so the report, the record and the published entry all carry the same instant.
        const Instante cuando = p.reloj();
        if (auto aviso = AvisoDelReloj(cuando)) carpeta.anotar({std::move(*aviso)});
        const std::vector<std::string> copias = workdir::NombresDeCopias(p.carpetaTrabajo);
        // Only a name from the listing is joined to the backups path below. Any other name stops
        // the run.
        if (std::find(copias.begin(), copias.end(), p.copia) == copias.end())
            throw Error("No hay ninguna copia llamada \"" + p.copia + "\" en " +
                        DisplayPath(workdir::CarpetaCopias(p.carpetaTrabajo)) +
                        ". Las copias guardadas se ven con transtavora restore --list." + kNadaCambiado);
        const fs::path origen = workdir::CarpetaCopias(p.carpetaTrabajo) / platform::PathFromUtf8(p.copia);
        std::vector<platform::FolderEntry> extranos;
        const std::vector<fs::path> tablas = TablasDeLaCopia(origen, &extranos);
        // A single entry that is not a file stops the restore before anything is copied. Only the
        // first such entry is named in the message.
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
        // Every table is copied here first. The working tables change only when publicar runs.
        workdir::CarpetaProvisional provisional(p.carpetaTrabajo);
        for (const fs::path& tabla : tablas) {
            const fs::path copiada = provisional.ruta() / tabla.filename();
            // Leer throws on its own failures. A failed write is turned into an error here, and
            // either way no table has changed yet.
            if (const std::error_code error = platform::WriteNewFile(copiada, Leer(tabla)))
                throw Error("No se puede copiar " + DisplayPath(tabla) + " en " + DisplayPath(provisional.ruta()) +
                            ": " + platform::ErrorReason(error) + "." + kNadaCambiado);
            // Read through, as Horavant will: a damaged table stops here.
            if (EsTablaDeTrabajo(copiada))
                resumen.filasPorTabla.emplace_back(NombreTabla(copiada),
                                                     dbf::Table(copiada, dbf::OpenMode::Shared).recordCount());
        }
        // Built after the loop, so the summary lists the rows of every table copied.
        const std::string informe = "Restauración del " + TextoFechaHora(FechaHoraDe(cuando)) +
                                    "\nCopia restaurada: " + p.copia + "\nCarpeta de trabajo: " +
                                    DisplayPath(p.carpetaTrabajo) + "\n\n" + mensajes::kProcesoFinalizado +
                                    "\n" + mensajes::TextoResumen(resumen);
        // A restore record leaves the imported-file field empty and names the restored entry
        // instead.
        const workdir::RegistroCopia registro{workdir::TipoDeCopia::Restauracion, FechaHoraDe(cuando), {}, p.copia,
                                              resumen.filasPorTabla};
        // Receives the whole set an import replaces, together with the tail of the message shown
        // when a table is held open.
        workdir::Publicacion publicacion = provisional.publicar(
            ArchivosQueReemplaza(), informe, registro, cuando,
            "Ciérrelo y vuelva a restaurar la copia; " + mensajes::EnMinuscula(mensajes::kNingunaTablaCambiada));

        resumen.copia = std::move(publicacion.copia);
        // Warnings from publishing join the folder's notices before the result copies them.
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
    // The folder's notices are copied first, so warnings from the listing and from each record
    // follow them.
    const workdir::CarpetaDeTrabajo carpeta(carpetaTrabajo);
    lista.avisosCarpeta = carpeta.avisos();
    try {
        const std::vector<std::string> nombres = workdir::NombresDeCopias(carpetaTrabajo, &lista.avisosCarpeta);
        // Walks the names from the back, so the list comes out in the reverse of the order
        // NombresDeCopias gives.
        for (auto it = nombres.rbegin(); it != nombres.rend(); ++it)
            lista.resumen.push_back(LeerCopia(workdir::CarpetaCopias(carpetaTrabajo), *it, lista.avisosCarpeta));
    } catch (const Error& error) {
        throw Error(carpeta.conAvisos(error.what()));
    }
    return lista;
}

} // namespace tt::importer
