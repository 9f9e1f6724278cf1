#pragma once

// A reader of dBase IV production indexes (.MDX) for the tests, written from
// the published description of the format rather than from the engine's
// writer: it decodes every field, walks each tag's tree from its root and
// says what breaks the format, so that a test can compare what a dBase
// engine would find with what the table holds.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tt::testing {

struct ClaveMdx {
    std::array<std::uint8_t, 12> bytes{};
    std::string valor;         // the number the key holds, as plain decimal text ("-12.5", "0")
    std::uint32_t registro = 0; // record number in the table, from 1
};

struct EtiquetaMdx {
    // Its entry in the tag table.
    std::string nombre;
    std::uint32_t paginaCabecera = 0;
    std::uint8_t formatoEnTabla = 0;
    std::uint8_t hiloMenor = 0, hiloMayor = 0, hiloAnterior = 0;
    char tipoEnTabla = 0;
    // Its header block.
    std::uint32_t raiz = 0;
    std::uint32_t paginasArchivo = 0;
    std::uint8_t formato = 0;
    char tipo = 0;
    std::uint16_t largoClave = 0;
    std::uint16_t clavesPorBloque = 0;
    std::uint16_t tipoSecundario = 0;
    std::uint16_t largoElemento = 0;
    std::uint8_t unica = 0;
    std::string expresion;
    // Its tree, walked from the root.
    int niveles = 0;
    std::vector<ClaveMdx> claves; // in the order the tree keeps them
};

struct IndiceMdx {
    std::uint8_t version = 0;
    std::array<std::uint8_t, 3> creado{}, actualizado{}; // years since 1900, month, day
    std::string tabla;
    std::uint16_t paginasPorBloque = 0;
    std::uint16_t bytesPorBloque = 0;
    std::uint8_t produccion = 0;
    std::uint8_t entradasTabla = 0;
    std::uint8_t largoEntrada = 0;
    std::uint16_t etiquetasEnUso = 0;
    std::uint32_t paginas = 0;
    std::uint32_t primeraLibre = 0;
    std::uint32_t bloquesLibres = 0;
    std::vector<EtiquetaMdx> etiquetas;
    // Whatever breaks the format (a pointer out of the file, a node too full,
    // leaves at different depths, keys out of order, an inner key that is not
    // the greatest one under it...), one line each; empty for a sound file.
    std::vector<std::string> fallos;
};

IndiceMdx LeerIndiceMdx(const std::filesystem::path& archivo);

// The text of `campo` in the rows of `tabla` that the tag's keys point to,
// in the order of its tree.
std::vector<std::string> FilasSegunEtiqueta(const EtiquetaMdx& etiqueta, const std::filesystem::path& tabla,
                                            const std::string& campo);

// The text of `campo` in the rows of `tabla` in ascending order of the whole
// number in `campoOrden`, equal numbers in record order: what walking a tag
// on that field must give.
std::vector<std::string> FilasOrdenadasPor(const std::filesystem::path& tabla, const std::string& campoOrden,
                                           const std::string& campo);

// The number a 12-byte numeric key holds, as plain decimal text.
std::string ValorClaveNumerica(const std::array<std::uint8_t, 12>& clave);

} // namespace tt::testing
