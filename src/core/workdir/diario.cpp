/*
 * Reads and writes the swap journal as a small text file: a header line, one "key value" line for
 * each folder and each moved file, then a closing "fin". TextoDiario builds that text, and
 * LeerTextoDiario parses it back, refusing any text that is not exactly that shape or that names
 * something a run would not make. The journal has one file name per Sentido. EscribirDiario writes
 * the completing one, MarcarDeshacer renames it to the undoing one, and BorrarDiario removes
 * whichever is there.
 */
#include "workdir/diario.hpp"

#include <algorithm>
#include <sstream>

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/entry_kind.hpp"
#include "platform/file_operations.hpp"
#include "platform/read_file.hpp"
#include "platform/replacement_file.hpp"
#include "platform/system_error.hpp"
#include "workdir/backups.hpp"
#include "workdir/names.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

// The first line must equal this exactly.
constexpr const char* kCabecera = "transtavora-diario 1";
// The closing line is what marks a journal as whole; a text without it is read as incomplete and
// refused.
constexpr const char* kFin = "fin";

fs::path Ruta(const fs::path& carpeta, Sentido sentido) {
    return carpeta / (sentido == Sentido::Completar ? kDiario : kDiarioDeshacer);
}

} // namespace

std::string TextoDiario(const Diario& d) {
    std::string texto = std::string(kCabecera) + "\n";
    texto += "provisional " + d.provisional + "\n";
    texto += "apartado " + d.apartado + "\n";
    texto += "copia " + d.copia + "\n";
    for (const auto& nombre : d.viejos) texto += "viejo " + nombre + "\n";
    for (const auto& nombre : d.nuevos) texto += "nuevo " + nombre + "\n";
    return texto + kFin + "\n";
}

namespace {

// Printable ASCII, one name a line: every name a run writes here is so.
bool EsTextoDeDiario(const std::string& texto) {
    // Bytes from 0x20 to 0x7E plus newline pass, so a carriage return or a tab fails: a journal
    // saved with Windows line endings is refused as not text.
    return std::all_of(texto.begin(), texto.end(), [](char c) { return c == '\n' || (c >= ' ' && c < 0x7F); });
}

// A name as the message shows it: short, and only what a terminal prints.
std::string Citado(const std::string& valor) {
    // Only called once EsTextoDeDiario has passed, so every byte is ASCII and the cut never splits
    // a character; a 70-character name shows as its first 60 plus "...".
    std::string citado = valor.size() > 60 ? valor.substr(0, 60) + "..." : valor;
    return "«" + citado + "»";
}

} // namespace

std::optional<Diario> LeerTextoDiario(const std::string& texto, std::string* motivo) {
    const auto danado = [&](std::string por) -> std::optional<Diario> {
        if (motivo != nullptr) *motivo = std::move(por);
        return std::nullopt;
    };
    if (!EsTextoDeDiario(texto)) return danado("no es texto");
    std::istringstream lineas(texto);
    std::string linea;
    if (!std::getline(lineas, linea) || linea != kCabecera) return danado("no empieza como un diario");
    Diario d;
    bool completo = false;
    while (std::getline(lineas, linea)) {
        // Anything after "fin" is refused. getline yields no line for the final newline, so
        // "fin\n" ends cleanly, but "fin\n\n" gives an empty line and fails.
        if (completo) return danado("sigue después de su final");
        if (linea == kFin) {
            completo = true;
            continue;
        }
        const auto espacio = linea.find(' ');
        // A line with no space, or one such as "viejo " that ends in its space, is refused.
        // Otherwise the value is everything after the first space, so it is never empty.
        if (espacio == std::string::npos || espacio + 1 == linea.size()) return danado("tiene una línea incompleta");
        const std::string clave = linea.substr(0, espacio);
        std::string valor = linea.substr(espacio + 1);
        // Each folder named once, and only as a run names its own.
        const auto unaVez = [&](std::string& campo, bool valido) {
            // Because a valid value is never empty, a non-empty field means the key was already
            // seen, and a second "copia" line fails.
            if (!campo.empty() || !valido) return false;
            campo = valor;
            return true;
        };
        bool bien = true;
        if (clave == "provisional")
            bien = unaVez(d.provisional, EsNombreConDigitos(valor, kPrefijoNuevo));
        else if (clave == "apartado")
            bien = unaVez(d.apartado, EsNombreConDigitos(valor, kPrefijoApartado));
        else if (clave == "copia")
            bien = unaVez(d.copia, EsNombreDeCopia(valor));
        else if (clave == "viejo" || clave == "nuevo") {
            std::vector<std::string>& lista = clave == "viejo" ? d.viejos : d.nuevos;
            // "PROFT.DBF" and "proft.dbf" are two files where names tell case.
            const bool repetido = std::find(lista.begin(), lista.end(), valor) != lista.end();
            // The duplicate test is exact, letter case included. The same name may still appear
            // once in each of the two lists.
            bien = EsArchivoDelConjunto(valor) && !repetido;
            if (bien) lista.push_back(valor);
        } else
            return danado("tiene una línea que no es de un diario");
        if (!bien)
            return danado("nombra " + Citado(valor) + ", que no es de los archivos y carpetas que crea o sustituye "
                          "el programa");
    }
    if (!completo) return danado("está incompleto");
    // The three folders are required, but either list may be empty.
    if (d.provisional.empty() || d.apartado.empty() || d.copia.empty()) return danado("le faltan sus carpetas");
    return d;
}

void EscribirDiario(const fs::path& carpeta, const Diario& diario) {
    // This always writes the completing name. Only MarcarDeshacer gives the journal the other
    // name.
    platform::ReplacementFile archivo(Ruta(carpeta, Sentido::Completar));
    archivo.write(TextoDiario(diario));
    archivo.commit();
}

std::optional<DiarioPendiente> LeerDiario(const fs::path& carpeta) {
    // The undoing name is looked for first, so if both files exist the run undoes, and the
    // completing file is never read.
    for (const Sentido sentido : {Sentido::Deshacer, Sentido::Completar}) {
        const fs::path ruta = Ruta(carpeta, sentido);
        const auto danado = [&](const std::string& motivo) {
            return Error("El diario de una importación interrumpida, " + DisplayPath(ruta) +
                         ", está dañado o no es de TransTavoraVelmora: " + motivo +
                         ". No se ha tocado nada. Saque ese archivo de la carpeta y vuelva a intentarlo. Las tablas "
                         "de Horavant están en " + DisplayPath(carpeta) + "; las que una importación interrumpida "
                         "hubiera apartado están en sus carpetas " + kPrefijoApartado + "*, que la siguiente "
                         "ejecución guardará como copias en " + DisplayPath(carpeta / kCarpetaCopias) + ".");
        };
        // Opened rather than looked at first: Wine shows a pipe as nothing at all.
        const platform::WholeFile leido = platform::ReadWholeFile(ruta, kMaximoDiario, platform::Links::Refuse);
        if (leido.error == std::errc::no_such_file_or_directory) continue;
        if (leido.tooLarge)
            throw danado("ocupa " + std::to_string(leido.size) + " bytes, y un diario nunca pasa de " +
                         std::to_string(kMaximoDiario));
        // A folder, a link or a special file under the journal's name gets the move-it-away
        // message. Other read errors get the plain message at 607.
        const bool noEsArchivo = leido.error == std::errc::is_a_directory ||
                                 leido.error == platform::RefusalError(platform::Refusal::Link) ||
                                 leido.error == platform::RefusalError(platform::Refusal::NotARegularFile);
        if (noEsArchivo) throw danado(platform::ErrorReason(leido.error));
        if (leido.error)
            throw Error("No se puede leer " + DisplayPath(ruta) + ", el diario de una importación interrumpida: " +
                        platform::ErrorReason(leido.error) + ". No se ha tocado nada.");
        std::string motivo;
        std::optional<Diario> diario = LeerTextoDiario(leido.bytes, &motivo);
        if (!diario) throw danado(motivo);
        return DiarioPendiente{std::move(*diario), sentido};
    }
    return std::nullopt;
}

std::error_code MarcarDeshacer(const fs::path& carpeta) {
    // If the rename fails, the completing journal stays where it was. If only the sync fails, the
    // rename may still have happened; publicar treats any error as not marked.
    if (auto error = platform::RenameFile(Ruta(carpeta, Sentido::Completar), Ruta(carpeta, Sentido::Deshacer)))
        return error;
    return platform::SyncFolder(carpeta);
}

std::error_code BorrarDiario(const fs::path& carpeta) {
    for (const Sentido sentido : {Sentido::Completar, Sentido::Deshacer}) {
        const fs::path ruta = Ruta(carpeta, sentido);
        std::error_code error;
        // The test skips only a name known to be missing. When KindOf itself fails, the removal is
        // attempted, and its error is returned.
        if (platform::KindOf(ruta, error) == platform::EntryKind::Missing && !error) continue;
        if (auto fallo = platform::RemoveFile(ruta)) return fallo;
    }
    // This is reached only when both names are gone, and it makes their removal durable. A failed
    // removal returns before this sync.
    return platform::SyncFolder(carpeta);
}

} // namespace tt::workdir
