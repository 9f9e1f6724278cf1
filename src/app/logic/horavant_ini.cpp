#include "app/logic/horavant_ini.hpp"

#include <optional>
#include <vector>

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "platform/read_file.hpp"
#include "platform/replacement_file.hpp"
#include "platform/system_error.hpp"
#include "text/clipper.hpp"

namespace tt::app {

namespace fs = std::filesystem;

namespace {

struct Linea {
    std::string texto; // without its line ending
    std::string fin;   // "\r\n", "\n", or for a last line "\r" or ""
};

std::vector<Linea> PartirLineas(const std::string& contenido) {
    std::vector<Linea> lineas;
    std::size_t inicio = 0;
    while (inicio < contenido.size()) {
        const auto salto = contenido.find('\n', inicio);
        if (salto == std::string::npos) {
            // A file that stops after the "\r" of its last line ending: the
            // "\r" ends the line rather than belonging to its text.
            std::string texto = contenido.substr(inicio);
            const bool conRetorno = texto.back() == '\r';
            if (conRetorno) texto.pop_back();
            lineas.push_back({std::move(texto), conRetorno ? "\r" : ""});
            break;
        }
        const bool conRetorno = salto > inicio && contenido[salto - 1] == '\r';
        const auto finTexto = conRetorno ? salto - 1 : salto;
        lineas.push_back({contenido.substr(inicio, finTexto - inicio), conRetorno ? "\r\n" : "\n"});
        inicio = salto + 1;
    }
    return lineas;
}

std::string_view Recortar(std::string_view s) {
    const auto blanco = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blanco(s.front())) s.remove_prefix(1);
    while (!s.empty() && blanco(s.back())) s.remove_suffix(1);
    return s;
}

// The section a header line names, or nullopt for any other line.
std::optional<std::string_view> NombreSeccion(std::string_view texto) {
    texto = Recortar(texto);
    if (texto.empty() || texto.front() != '[') return std::nullopt;
    texto.remove_prefix(1);
    return Recortar(texto.substr(0, texto.find(']')));
}

// The key a "key=value" line names, or nullopt for any other line.
std::optional<std::string_view> NombreClave(std::string_view texto) {
    const auto igual = texto.find('=');
    if (igual == std::string_view::npos) return std::nullopt;
    return Recortar(texto.substr(0, igual));
}

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// Gives a last line the ending it needs before another line follows it; a
// lone "\r" becomes "\r\n", as adding "\n" alone would read back.
void Terminar(Linea& linea, const std::string& fin) {
    if (linea.fin.empty())
        linea.fin = fin;
    else if (linea.fin == "\r")
        linea.fin = "\r\n";
}

} // namespace

std::string FijarValorPerfil(const std::string& contenido, std::string_view seccion,
                             std::string_view clave, std::string_view valor) {
    auto lineas = PartirLineas(contenido);
    // New lines follow the file's own convention; Windows' when there is none.
    std::string fin = "\r\n";
    if (!lineas.empty() && lineas.front().fin.ends_with('\n')) fin = lineas.front().fin;

    std::optional<std::size_t> cabecera;    // header line of the section
    std::optional<std::size_t> ultimaLlena; // its last non-blank line
    bool fijada = false;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        std::string_view texto = lineas[i].texto;
        if (i == 0 && texto.starts_with(kMarcaUtf8)) texto.remove_prefix(kMarcaUtf8.size());
        if (const auto nombre = NombreSeccion(texto)) {
            if (cabecera) break;
            if (text::EqualNoCaseAscii(*nombre, seccion)) cabecera = ultimaLlena = i;
            continue;
        }
        if (!cabecera) continue;
        if (const auto nombre = NombreClave(texto); nombre && text::EqualNoCaseAscii(*nombre, clave)) {
            lineas[i].texto = std::string(*nombre) + "=" + std::string(valor);
            fijada = true;
            break;
        }
        if (!Recortar(texto).empty()) ultimaLlena = i;
    }

    const Linea nueva{std::string(clave) + "=" + std::string(valor), fin};
    if (fijada) {
        // replaced in place
    } else if (cabecera) {
        Terminar(lineas[*ultimaLlena], fin);
        lineas.insert(lineas.begin() + static_cast<std::ptrdiff_t>(*ultimaLlena) + 1, nueva);
    } else {
        if (!lineas.empty()) Terminar(lineas.back(), fin);
        lineas.push_back({"[" + std::string(seccion) + "]", fin});
        lineas.push_back(nueva);
    }

    std::string resultado;
    resultado.reserve(contenido.size() + 64);
    for (const auto& linea : lineas) resultado += linea.texto + linea.fin;
    return resultado;
}

namespace {

// Horavant's settings are a few lines; anything near this is not its file.
constexpr std::uintmax_t kMaximoIni = 16 * 1024 * 1024;

Error NoSePuede(const char* accion, const fs::path& ruta, const std::string& motivo) {
    return Error("No se puede " + std::string(accion) + " el archivo " + platform::DisplayPath(ruta) + ": " +
                 motivo + ". Horavant no recibirá el resultado del proceso.");
}

// The file as it stands, or nothing when there is none. The program's folder
// is shared: what stands under the name may be a folder, or a device or a
// pipe that would hold the program on opening it.
std::string LeerIni(const fs::path& ruta) {
    std::error_code ec;
    const auto estado = fs::status(ruta, ec);
    if (estado.type() == fs::file_type::not_found) return {};
    if (ec) throw NoSePuede("leer", ruta, platform::ErrorReason(ec));
    if (fs::is_directory(estado))
        throw NoSePuede("leer", ruta, platform::ErrorReason(std::make_error_code(std::errc::is_a_directory)));
    if (!fs::is_regular_file(estado)) throw NoSePuede("leer", ruta, "no es un archivo normal");

    platform::WholeFile leido = platform::ReadWholeFile(ruta, kMaximoIni);
    if (leido.error) throw NoSePuede("leer", ruta, platform::ErrorReason(leido.error));
    if (leido.tooLarge) throw NoSePuede("leer", ruta, "es demasiado grande para ser el de Horavant");
    return std::move(leido.bytes);
}

} // namespace

void EscribirResultadoProceso(const fs::path& carpeta, int resultado) {
    const fs::path ruta = platform::ResolveNoCase(carpeta, kArchivoIni);
    const std::string nuevo = FijarValorPerfil(LeerIni(ruta), kSeccionResultado, kClaveResultado,
                                               std::to_string(resultado));
    // The file holds Horavant's own settings too: it is replaced whole, so
    // that a crash or a full disk never leaves it cut short. A link (an
    // installation may point it elsewhere) stays a link.
    std::error_code ec;
    fs::path destino = ruta;
    if (fs::is_symlink(ruta, ec))
        if (fs::path real = fs::canonical(ruta, ec); !ec) destino = std::move(real);
    try {
        platform::ReplacementFile salida(destino);
        salida.write(nuevo);
        salida.commit();
    } catch (const Error&) {
        throw NoSePuede("escribir", ruta, "compruebe que la carpeta existe y admite escritura");
    }
}

} // namespace tt::app
