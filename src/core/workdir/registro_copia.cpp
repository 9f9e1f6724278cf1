/*
 * Writes and reads a backup entry's record as text. TextoRegistro escapes each value with
 * Escapado; LeerTextoRegistro splits the lines, checks only their shape and unescapes with
 * Desescapado. LeerRegistro wraps that in a bounded read that tells a missing record from an
 * unreadable one. Values come back as plain strings, and TipoDeRegistro, FechaDeRegistro and
 * FilasDeRegistro check each one when a caller uses it.
 */
#include "workdir/registro_copia.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/file_operations.hpp"
#include "platform/read_file.hpp"
#include "platform/system_error.hpp"
#include "workdir/names.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

constexpr std::string_view kCabecera = "transtavora-copia 1";
// Escapado writes uppercase digits, while ValorHexadecimal also accepts lowercase when reading.
constexpr std::string_view kHexadecimal = "0123456789ABCDEF";

// The cast keeps bytes from 0x80 up, as in UTF-8 names, out of the control range.
bool EsControl(char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7F; }

std::string Escapado(std::string_view valor) {
    std::string texto;
    for (const char c : valor) {
        // The '%' is escaped as well, so that every '%' in the text starts an escape: "a%b\n"
        // becomes "a%25b%0A".
        if (EsControl(c) || c == '%') {
            const auto byte = static_cast<unsigned char>(c);
            texto += '%';
            texto += kHexadecimal[byte >> 4];
            texto += kHexadecimal[byte & 0xF];
        } else {
            texto += c;
        }
    }
    return texto;
}

int ValorHexadecimal(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Desescapado(std::string_view valor) {
    std::string texto;
    for (std::size_t i = 0; i < valor.size(); ++i) {
        if (valor[i] != '%') {
            texto += valor[i];
            continue;
        }
        // Two characters must follow the '%': a "%4" at the end gives i + 2 == size and is
        // rejected.
        if (i + 2 >= valor.size()) return std::nullopt;
        const int alto = ValorHexadecimal(valor[i + 1]), bajo = ValorHexadecimal(valor[i + 2]);
        if (alto < 0 || bajo < 0) return std::nullopt;
        // Any byte can come out here, control characters included; the line check was made on the
        // escaped text.
        texto += static_cast<char>(alto * 16 + bajo);
        i += 2;
    }
    return texto;
}

bool EsClave(std::string_view clave) {
    // "filas.PROFT" passes, while a key with a space, a '-' or more than 40 characters does not.
    return !clave.empty() && clave.size() <= 40 && std::all_of(clave.begin(), clave.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    });
}

// A number of exactly `cifras` digits, between `minimo` and `maximo`.
std::optional<int> Cifras(std::string_view texto, std::size_t cifras, int minimo, int maximo) {
    // Requiring exactly `cifras` digits excludes signs, spaces and short fields, and the counts
    // used in this file (four at most) fit in an int, so the from_chars result below is not
    // checked.
    if (texto.size() != cifras || !std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int valor = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (valor < minimo || valor > maximo) return std::nullopt;
    return valor;
}

} // namespace

std::string ClaveFilas(std::string_view tabla) { return "filas." + std::string(tabla); }

std::string TextoRegistro(const RegistroCopia& r) {
    char fecha[64];
    // The formats pad with zeros: year 7 and month 3 give "0007-03-", the fixed widths
    // FechaDeRegistro expects.
    std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d %02d:%02d:%02d", r.fecha.anno, r.fecha.mes, r.fecha.dia,
                  r.fecha.hora, r.fecha.minuto, r.fecha.segundo);
    std::string texto = std::string(kCabecera) + "\n";
    texto += std::string("tipo=") + (r.tipo == TipoDeCopia::Importacion ? "importacion" : "restauracion") + "\n";
    texto += std::string("fecha=") + fecha + "\n";
    // Only the field that matches the entry's type is written; the other string is left out.
    if (r.tipo == TipoDeCopia::Importacion) texto += "archivo=" + Escapado(r.archivo) + "\n";
    else texto += "copia=" + Escapado(r.copiaRestaurada) + "\n";
    for (const auto& [tabla, filas] : r.filasPorTabla)
        texto += ClaveFilas(tabla) + "=" + std::to_string(filas) + "\n";
    return texto;
}

void EscribirRegistro(const fs::path& carpeta, const RegistroCopia& registro) {
    const fs::path ruta = carpeta / kRegistro;
    if (const std::error_code error = platform::WriteNewFile(ruta, TextoRegistro(registro)))
        throw Error("No se puede escribir el registro " + DisplayPath(ruta) + ": " + platform::ErrorReason(error) +
                    ".");
}

std::optional<std::map<std::string, std::string>> LeerTextoRegistro(std::string_view texto, std::string* motivo) {
    const auto danado = [&](std::string por) -> std::optional<std::map<std::string, std::string>> {
        if (motivo != nullptr) *motivo = std::move(por);
        return std::nullopt;
    };
    std::map<std::string, std::string> valores;
    std::size_t numero = 0;
    while (!texto.empty()) {
        ++numero;
        // A last line without '\n' is taken whole, and a trailing '\n' empties the text, so it
        // adds no line.
        const std::size_t fin = texto.find('\n');
        std::string_view linea = texto.substr(0, fin);
        texto.remove_prefix(fin == std::string_view::npos ? texto.size() : fin + 1);
        // Accepts CRLF endings by dropping one '\r' before the control check.
        if (linea.ends_with('\r')) linea.remove_suffix(1);
        const std::string cual = "la línea " + std::to_string(numero);
        if (std::any_of(linea.begin(), linea.end(), EsControl))
            return danado(cual + " tiene caracteres de control");
        if (numero == 1) {
            if (linea != kCabecera)
                return danado("no empieza por «" + std::string(kCabecera) +
                              "»: es de otra versión de TransTavoraVelmora o está dañado");
            continue;
        }
        if (linea.empty()) continue;
        const std::size_t igual = linea.find('=');
        // The key runs up to the first '=', and the value keeps any later '=' signs.
        if (igual == std::string_view::npos || !EsClave(linea.substr(0, igual)))
            return danado(cual + " no es «clave=valor»");
        auto valor = Desescapado(linea.substr(igual + 1));
        if (!valor) return danado(cual + " tiene un «%» que no va seguido de dos cifras hexadecimales");
        // emplace leaves an existing key untouched and returns false, which here rejects the whole
        // record.
        if (!valores.emplace(std::string(linea.substr(0, igual)), std::move(*valor)).second)
            return danado(cual + " repite la clave " + std::string(linea.substr(0, igual)));
    }
    // Only an empty text counts no lines; a text holding just the version line gives an empty map.
    if (numero == 0) return danado("está vacío");
    return valores;
}

RegistroEncontrado LeerRegistro(const fs::path& carpeta) {
    RegistroEncontrado registro;
    const platform::WholeFile leido =
        platform::ReadWholeFile(carpeta / kRegistro, kMaximoRegistro, platform::Links::Refuse);
    // Only a missing file means there is no record. Every other outcome sets existe and fills
    // either problema or valores.
    if (leido.error == std::errc::no_such_file_or_directory) return registro;
    registro.existe = true;
    // Checked before the error, so a record that is too large is reported with its size.
    if (leido.tooLarge) {
        registro.problema = "ocupa " + std::to_string(leido.size) + " bytes, demasiados para un registro";
    } else if (leido.error) {
        registro.problema = platform::ErrorReason(leido.error);
    } else if (auto valores = LeerTextoRegistro(leido.bytes, &registro.problema)) {
        registro.valores = std::move(*valores);
    }
    return registro;
}

std::optional<TipoDeCopia> TipoDeRegistro(std::string_view valor) {
    // Only these exact lowercase words are accepted, as TextoRegistro writes them.
    if (valor == "importacion") return TipoDeCopia::Importacion;
    if (valor == "restauracion") return TipoDeCopia::Restauracion;
    return std::nullopt;
}

std::optional<FechaHora> FechaDeRegistro(std::string_view valor) {
    // "aaaa-mm-dd hh:mm:ss"
    if (valor.size() != 19 || valor[4] != '-' || valor[7] != '-' || valor[10] != ' ' || valor[13] != ':' ||
        valor[16] != ':')
        return std::nullopt;
    // Each field's range is checked on its own, so a day up to 31 in any month and a second up to
    // 60 pass.
    const auto anno = Cifras(valor.substr(0, 4), 4, 0, 9999), mes = Cifras(valor.substr(5, 2), 2, 1, 12),
               dia = Cifras(valor.substr(8, 2), 2, 1, 31), hora = Cifras(valor.substr(11, 2), 2, 0, 23),
               minuto = Cifras(valor.substr(14, 2), 2, 0, 59), segundo = Cifras(valor.substr(17, 2), 2, 0, 60);
    if (!anno || !mes || !dia || !hora || !minuto || !segundo) return std::nullopt;
    return FechaHora{*anno, *mes, *dia, *hora, *minuto, *segundo};
}

std::optional<std::size_t> FilasDeRegistro(std::string_view valor) {
    std::size_t filas = 0;
    const auto [fin, error] = std::from_chars(valor.data(), valor.data() + valor.size(), filas);
    // from_chars rejects an empty value, a sign and overflow, and the end check rejects trailing
    // text: "12" gives 12, while "12x" gives nothing.
    if (error != std::errc() || fin != valor.data() + valor.size()) return std::nullopt;
    return filas;
}

} // namespace tt::workdir
