/*
 * Reads an MDX index file into memory and checks it. LeerIndiceMdx decodes the file header and
 * each tag's header into IndiceMdx and EtiquetaMdx; for numeric tags it hands the tag to a
 * Recorrido, which walks the tag's tree from its root and collects the leaf keys in order. Each
 * problem found is appended as a text to the index's fallos list rather than thrown, so one read
 * reports all of them. The functions at the end read DBF columns, so a test can set the rows in a
 * tag's key order beside the rows sorted by a field.
 */
#include "support/indice_mdx.hpp"

#include "platform/dbf/dbf_table.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <numeric>
#include <set>
#include <string_view>

namespace tt::testing {

namespace {

// A page is 512 bytes; nodes and tag headers each take 1024, two pages.
constexpr std::size_t kPagina = 512;

// Reads `largo` bytes at `en` as a little-endian unsigned number, last byte first: bytes 01 02
// give 2 × 256 + 1 = 513.
std::uint32_t Entero(std::string_view datos, std::size_t en, int largo) {
    std::uint32_t valor = 0;
    for (int i = largo - 1; i >= 0; --i)
        valor = valor * 256 + static_cast<std::uint8_t>(datos[en + static_cast<std::size_t>(i)]);
    return valor;
}

// The text stops at the first NUL, or takes all `largo` bytes when there is none.
std::string Texto(std::string_view datos, std::size_t en, std::size_t largo) {
    const std::string_view campo = datos.substr(en, largo);
    return std::string(campo.substr(0, campo.find('\0')));
}

// Three raw bytes, kept as found.
std::array<std::uint8_t, 3> Fecha(std::string_view datos, std::size_t en) {
    return {static_cast<std::uint8_t>(datos[en]), static_cast<std::uint8_t>(datos[en + 1]),
            static_cast<std::uint8_t>(datos[en + 2])};
}

// The digit count is bits 2 to 6 of the second byte; its top bit is the sign.
int Cifras(const std::array<std::uint8_t, 12>& clave) { return (clave[1] & 0x7F) >> 2; }

// Digits are packed two per byte from clave[2], high half first: digit 0 is the high half of
// clave[2], digit 3 the low half of clave[3].
int Cifra(const std::array<std::uint8_t, 12>& clave, int i) {
    const std::uint8_t par = clave[2 + static_cast<std::size_t>(i / 2)];
    return i % 2 == 0 ? par >> 4 : par & 0x0F;
}

// A key with no digits is zero, whatever its sign bit says.
int Signo(const std::array<std::uint8_t, 12>& clave) {
    if (Cifras(clave) == 0) return 0;
    return (clave[1] & 0x80) ? -1 : 1;
}

// The numeric order of two keys, from their parts: sign, then the place of
// the point, then the digits.
int Comparar(const std::array<std::uint8_t, 12>& a, const std::array<std::uint8_t, 12>& b) {
    // The sign decides first: negative, then zero, then positive.
    if (Signo(a) != Signo(b)) return Signo(a) < Signo(b) ? -1 : 1;
    if (Signo(a) == 0) return 0;
    int magnitud = 0;
    // Within one sign, the first byte (the place of the point) decides before the digits, and the
    // result is flipped for negatives, so -20 sorts before -3.
    if (a[0] != b[0]) {
        magnitud = a[0] < b[0] ? -1 : 1;
    } else {
        // In a key that FalloDeClave accepts, unused digit slots hold zero, so a shorter key
        // compares as if padded with zeros.
        for (int i = 0; i < 20 && magnitud == 0; ++i)
            if (Cifra(a, i) != Cifra(b, i)) magnitud = Cifra(a, i) < Cifra(b, i) ? -1 : 1;
    }
    return Signo(a) * magnitud;
}

// What is wrong with a key on its own: a digit that is no digit, digits past
// its count, zeros it should not keep.
std::string FalloDeClave(const std::array<std::uint8_t, 12>& clave) {
    // The checks run in order and the first that fails is returned; an empty text means the key
    // passed.
    const int cifras = Cifras(clave);
    if ((clave[1] & 0x03) != 1) return "el segundo byte no termina en 01";
    if (cifras > 20) return "más de 20 cifras";
    for (int i = 0; i < 20; ++i) {
        if (Cifra(clave, i) > 9) return "una cifra no decimal";
        if (i >= cifras && Cifra(clave, i) != 0) return "cifras después de las que cuenta";
    }
    // For example 120 must be stored as the digits 1 and 2 with the point three places in, not
    // with a trailing 0.
    if (cifras > 0 && (Cifra(clave, 0) == 0 || Cifra(clave, cifras - 1) == 0)) return "ceros de más";
    if (cifras == 0 && (clave[0] != 0x34 || clave[1] != 0x01)) return "un cero escrito de otro modo";
    return "";
}

// Walks one tag's tree, appending leaf keys to the tag's claves and problems to the caller's
// fallos; vistas_ and nivelHojas_ keep their values for the whole walk, so each tag needs its own
// Recorrido.
class Recorrido {
public:
    Recorrido(std::string_view datos, EtiquetaMdx& etiqueta, std::vector<std::string>& fallos)
        : datos_(datos), etiqueta_(etiqueta), fallos_(fallos) {}

    // After the walk, neighbouring leaf keys must rise, and equal keys must have rising record
    // numbers; the greatest key of the root is not used.
    void desde(std::uint32_t raiz) {
        std::array<std::uint8_t, 12> mayor{};
        nodo(raiz, 1, mayor);
        for (std::size_t i = 1; i < etiqueta_.claves.size(); ++i) {
            const auto& antes = etiqueta_.claves[i - 1];
            const auto& ahora = etiqueta_.claves[i];
            const int orden = Comparar(antes.bytes, ahora.bytes);
            if (orden > 0 || (orden == 0 && antes.registro >= ahora.registro))
                falla("claves fuera de orden en la posición " + std::to_string(i));
        }
    }

private:
    void falla(const std::string& que) { fallos_.push_back(etiqueta_.nombre + ": " + que); }

    // Walks the node at `pagina`; `mayor` receives the greatest key under it.
    // Returns false when the node cannot be read.
    bool nodo(std::uint32_t pagina, int nivel, std::array<std::uint8_t, 12>& mayor) {
        // A node must start on an even page from 4 up and have all 1024 bytes inside the file:
        // page 6 starts at byte 3072.
        const std::size_t en = std::size_t{pagina} * kPagina;
        if (pagina < 4 || pagina % 2 != 0 || en + 1024 > datos_.size()) {
            falla("página " + std::to_string(pagina) + " fuera del archivo o de los bloques");
            return false;
        }
        // A page reached twice ends that walk, which also keeps a looping tree from being walked
        // forever.
        if (!vistas_.insert(pagina).second) {
            falla("página " + std::to_string(pagina) + " alcanzada dos veces");
            return false;
        }
        // A node starts with a 4-byte count, and its elements follow from byte 8, each a 4-byte
        // pointer and then the key.
        const std::uint32_t claves = Entero(datos_, en, 4);
        const std::size_t elemento = etiqueta_.largoElemento;
        // The count must fit the tag's clavesPorBloque and the node with its trailing pointer:
        // with 16-byte elements, 63 keys take 8 + 1008 + 4 = 1020 bytes, but 64 would take 1036.
        if (claves > etiqueta_.clavesPorBloque || 8 + claves * elemento + 4 > 1024) {
            falla("página " + std::to_string(pagina) + " con " + std::to_string(claves) + " claves");
            return false;
        }
        // The 4 bytes after the last element are zero in a leaf; otherwise they hold the page of
        // the rightmost child.
        const std::uint32_t ultimo = Entero(datos_, en + 8 + claves * elemento, 4);
        const bool hoja = ultimo == 0;
        if (hoja) {
            // The first leaf reached sets the depth every other leaf must share, counted from 1 at
            // the root.
            if (nivelHojas_ == 0) nivelHojas_ = nivel;
            if (nivel != nivelHojas_) falla("hojas a distintas profundidades");
            etiqueta_.niveles = std::max(etiqueta_.niveles, nivel);
        }
        for (std::uint32_t i = 0; i < claves; ++i) {
            const std::size_t item = en + 8 + i * elemento;
            std::array<std::uint8_t, 12> clave{};
            for (std::size_t b = 0; b < clave.size(); ++b) clave[b] = static_cast<std::uint8_t>(datos_[item + 4 + b]);
            if (const std::string fallo = FalloDeClave(clave); !fallo.empty())
                falla("página " + std::to_string(pagina) + ", clave " + std::to_string(i) + ": " + fallo);
            // In a leaf the pointer is a record number; in an interior node it is a child's page.
            const std::uint32_t puntero = Entero(datos_, item, 4);
            if (hoja) {
                etiqueta_.claves.push_back({clave, ValorClaveNumerica(clave), puntero});
            } else {
                std::array<std::uint8_t, 12> debajo{};
                // A child that cannot be read ends the walk, so the broken part of the tree adds
                // no further reports above it.
                if (!nodo(puntero, nivel + 1, debajo)) return false;
                // Each interior key must equal the greatest key of the branch beneath it.
                if (debajo != clave)
                    falla("página " + std::to_string(pagina) + ", clave " + std::to_string(i) +
                          ": no es la mayor de su rama");
            }
            // Keys are visited left to right, so the last one set is the greatest; an interior
            // node then takes it from its rightmost child instead.
            mayor = clave;
        }
        if (!hoja) {
            if (claves == 0) falla("página " + std::to_string(pagina) + ": nodo interior sin claves");
            // The rightmost child hangs from the trailing pointer with no key of its own.
            return nodo(ultimo, nivel + 1, mayor);
        }
        return true;
    }

    std::string_view datos_;
    EtiquetaMdx& etiqueta_;
    std::vector<std::string>& fallos_;
    std::set<std::uint32_t> vistas_;
    int nivelHojas_ = 0;
};

} // namespace

// Builds the decimal text from the digits and the point's place: digits 1, 2, 5 give "1.25" when
// the point comes after one digit, "0.125" for none, "0.0125" for minus one and "12500" for five;
// a set top bit adds '-'.
std::string ValorClaveNumerica(const std::array<std::uint8_t, 12>& clave) {
    // Limiting the count to 20 keeps a bad key from reading past the 20 digit slots.
    const int cifras = std::min(Cifras(clave), 20);
    if (cifras == 0) return "0";
    std::string digitos;
    for (int i = 0; i < cifras; ++i) digitos += static_cast<char>('0' + Cifra(clave, i));
    const int punto = static_cast<int>(clave[0]) - 0x34; // digits before the point
    std::string texto;
    if (punto <= 0)
        texto = "0." + std::string(static_cast<std::size_t>(-punto), '0') + digitos;
    else if (punto >= cifras)
        texto = digitos + std::string(static_cast<std::size_t>(punto - cifras), '0');
    else
        texto = digitos.substr(0, static_cast<std::size_t>(punto)) + "." + digitos.substr(static_cast<std::size_t>(punto));
    return (clave[1] & 0x80) ? "-" + texto : texto;
}

IndiceMdx LeerIndiceMdx(const std::filesystem::path& archivo) {
    const std::string contenido = ReadFile(archivo);
    const std::string_view datos = contenido;
    IndiceMdx indice;
    // A file shorter than four pages (2048 bytes) cannot hold its header and tag list, so only
    // that problem is reported.
    if (datos.size() < 4 * kPagina) {
        indice.fallos.push_back("más corto que su cabecera");
        return indice;
    }
    // A size that is not whole 1024-byte blocks is reported, but the read goes on.
    if (datos.size() % 1024 != 0) indice.fallos.push_back("no es un número entero de bloques");
    indice.version = static_cast<std::uint8_t>(datos[0]);
    indice.creado = Fecha(datos, 1);
    indice.tabla = Texto(datos, 4, 16);
    indice.paginasPorBloque = static_cast<std::uint16_t>(Entero(datos, 20, 2));
    indice.bytesPorBloque = static_cast<std::uint16_t>(Entero(datos, 22, 2));
    indice.produccion = static_cast<std::uint8_t>(datos[24]);
    indice.entradasTabla = static_cast<std::uint8_t>(datos[25]);
    indice.largoEntrada = static_cast<std::uint8_t>(datos[26]);
    indice.etiquetasEnUso = static_cast<std::uint16_t>(Entero(datos, 28, 2));
    indice.paginas = Entero(datos, 32, 4);
    indice.primeraLibre = Entero(datos, 36, 4);
    indice.bloquesLibres = Entero(datos, 40, 4);
    indice.actualizado = Fecha(datos, 44);
    // The page count in the header, times 512, must be the size of the file.
    if (indice.paginas * kPagina != datos.size()) indice.fallos.push_back("las páginas no son las del archivo");
    // A count above 47 ends the read before any tag entry is looked at.
    if (indice.etiquetasEnUso > 47) {
        indice.fallos.push_back("más de 47 etiquetas");
        return indice;
    }

    for (std::size_t i = 0; i < indice.etiquetasEnUso; ++i) {
        // Tag entries are 32 bytes each from byte 544, so the third is at 608.
        const std::size_t en = 544 + 32 * i;
        EtiquetaMdx etiqueta;
        etiqueta.paginaCabecera = Entero(datos, en, 4);
        etiqueta.nombre = Texto(datos, en + 4, 11);
        etiqueta.formatoEnTabla = static_cast<std::uint8_t>(datos[en + 15]);
        etiqueta.hiloMenor = static_cast<std::uint8_t>(datos[en + 16]);
        etiqueta.hiloMayor = static_cast<std::uint8_t>(datos[en + 17]);
        etiqueta.hiloAnterior = static_cast<std::uint8_t>(datos[en + 18]);
        etiqueta.tipoEnTabla = datos[en + 20];

        const std::size_t cabecera = std::size_t{etiqueta.paginaCabecera} * kPagina;
        // A tag header must lie past the file header and hold its 1024 bytes; otherwise the tag is
        // kept with only its entry fields and reported.
        if (cabecera < 4 * kPagina || cabecera + 1024 > datos.size()) {
            indice.fallos.push_back(etiqueta.nombre + ": cabecera fuera del archivo");
            indice.etiquetas.push_back(etiqueta);
            continue;
        }
        etiqueta.raiz = Entero(datos, cabecera, 4);
        etiqueta.paginasArchivo = Entero(datos, cabecera + 4, 4);
        etiqueta.formato = static_cast<std::uint8_t>(datos[cabecera + 8]);
        etiqueta.tipo = datos[cabecera + 9];
        etiqueta.largoClave = static_cast<std::uint16_t>(Entero(datos, cabecera + 12, 2));
        etiqueta.clavesPorBloque = static_cast<std::uint16_t>(Entero(datos, cabecera + 14, 2));
        etiqueta.tipoSecundario = static_cast<std::uint16_t>(Entero(datos, cabecera + 16, 2));
        etiqueta.largoElemento = static_cast<std::uint16_t>(Entero(datos, cabecera + 18, 2));
        etiqueta.unica = static_cast<std::uint8_t>(datos[cabecera + 23]);
        etiqueta.expresion = Texto(datos, cabecera + 24, 1000);
        // Only tags with 12-byte keys in 16-byte elements, a 4-byte pointer plus the key as
        // Recorrido reads them, are walked.
        if (etiqueta.largoClave != 12 || etiqueta.largoElemento != 16 || etiqueta.clavesPorBloque == 0) {
            indice.fallos.push_back(etiqueta.nombre + ": no es una etiqueta numérica");
        } else {
            // The walk fills the tag's claves and niveles before the tag is moved into the list.
            Recorrido(datos, etiqueta, indice.fallos).desde(etiqueta.raiz);
        }
        indice.etiquetas.push_back(std::move(etiqueta));
    }
    return indice;
}

namespace {

// Every row's text of `campo`, in record order (the table has no deleted rows).
std::vector<std::string> Columna(const std::filesystem::path& tabla, const std::string& campo) {
    // Reads every record in shared mode from first to end of file, taking the field as text.
    dbf::Table lectura(tabla, dbf::OpenMode::Shared);
    std::vector<std::string> columna;
    for (lectura.first(); !lectura.eof(); lectura.next()) columna.push_back(lectura.asText(campo));
    return columna;
}

} // namespace

// Turns each leaf key's record number, counted from 1, into that row's text, giving the rows in
// the tag's order; a number outside the table shows as "(registro N)", so a comparison with
// expected rows fails where it can be seen.
std::vector<std::string> FilasSegunEtiqueta(const EtiquetaMdx& etiqueta, const std::filesystem::path& tabla,
                                            const std::string& campo) {
    const std::vector<std::string> columna = Columna(tabla, campo);
    std::vector<std::string> filas;
    for (const ClaveMdx& clave : etiqueta.claves)
        filas.push_back(clave.registro >= 1 && clave.registro <= columna.size() ? columna[clave.registro - 1]
                                                                                 : "(registro " + std::to_string(clave.registro) + ")");
    return filas;
}

// Orders rows by the numeric value of `campoOrden`; the sort is stable, so equal values keep
// record order, as the tree requires: values "3", "1", "3" give rows 1, 0, 2.
std::vector<std::string> FilasOrdenadasPor(const std::filesystem::path& tabla, const std::string& campoOrden,
                                           const std::string& campo) {
    const std::vector<std::string> orden = Columna(tabla, campoOrden);
    const std::vector<std::string> columna = Columna(tabla, campo);
    std::vector<std::size_t> filas(columna.size());
    std::iota(filas.begin(), filas.end(), std::size_t{0});
    std::stable_sort(filas.begin(), filas.end(),
                     [&](std::size_t a, std::size_t b) { return std::stoll(orden[a]) < std::stoll(orden[b]); });
    std::vector<std::string> textos;
    for (const std::size_t fila : filas) textos.push_back(columna[fila]);
    return textos;
}

} // namespace tt::testing
