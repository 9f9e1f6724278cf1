// Any bytes as a table: read from memory, every field read as every type,
// the index order and locate on every field, the production index of every
// numeric field; then, for bytes that make a table, the file: a change
// written back (with that index) and the table read again. The same bytes
// as a production index, too.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "error.hpp"
#include "platform/dbf/dbf_layout.hpp"
#include "platform/dbf/dbf_production_index.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "scratch_file.hpp"

namespace {

using tt::dbf::OpenMode;
using tt::dbf::Table;
namespace detail = tt::dbf::detail;

template <class Action>
void Intentar(Action&& action) {
    try {
        action();
    } catch (const tt::Error&) {
        // Refusing bad content with a message is the expected outcome.
    }
}

// Every field as every type (a refusal costs an exception: once per row is
// enough to reach every reader).
void LeerFila(const Table& tabla) {
    for (const auto& campo : tabla.fields()) {
        Intentar([&] { (void)tabla.asText(campo.name); });
        Intentar([&] { (void)tabla.asInteger(campo.name); });
        Intentar([&] { (void)tabla.asFloat(campo.name); });
        Intentar([&] { (void)tabla.asBool(campo.name); });
    }
}

// A bounded walk, so that a cursor that never ends shows as a failure.
template <class PorFila>
void Recorrer(Table& tabla, PorFila porFila) {
    std::size_t vistas = 0;
    for (tabla.first(); !tabla.eof(); tabla.next()) {
        porFila();
        if (++vistas > tabla.recordCount()) __builtin_trap();
    }
}

void Recorrer(Table& tabla) {
    Recorrer(tabla, [] {});
}

void Leer(Table& tabla) {
    (void)tabla.recordCount();
    Recorrer(tabla, [&] { LeerFila(tabla); });
    for (const auto& campo : tabla.fields()) {
        Intentar([&] { (void)tabla.asText(tabla.field(campo.name)); });
        Intentar([&] {
            tabla.setIndexOrder(campo.name);
            Recorrer(tabla);
        });
        Intentar([&] { tabla.setIndexOrder(""); });
        for (const std::int64_t buscado : {0, 1, -1, 12, 2147483647}) Intentar([&] { (void)tabla.locate(campo.name, buscado); });
    }
}

// A row appended and the first one changed, with text from the input.
void Cambiar(Table& tabla, const std::string& texto) {
    tabla.first();
    for (const auto& campo : tabla.fields()) Intentar([&] { tabla.setText(campo.name, texto); });
    tabla.append();
    for (const auto& campo : tabla.fields()) {
        Intentar([&] { tabla.setText(campo.name, texto); });
        Intentar([&] { tabla.setInteger(campo.name, static_cast<std::int64_t>(texto.size())); });
        Intentar([&] { tabla.setFloat(campo.name, 1.5); });
        Intentar([&] { tabla.setBool(campo.name, true); });
    }
    tabla.post();
}

// The input read as a production index: whatever it holds, only tags this
// engine wrote come back, on fields the table has.
void LeerComoIndice(std::string_view bytes) {
    static const detail::Layout tabla = detail::NewLayout(
        {{"ID", tt::dbf::FieldType::Integer}, {"ORDEN", tt::dbf::FieldType::Integer}}, "TABLA.DBF");
    for (const detail::IndexTag& tag : detail::TagsWeCanKeep(bytes, tabla))
        if (tag.column >= tabla.columns.size() || tag.name.empty()) __builtin_trap();
}

// Every numeric field of the input table a tag, keys from whatever its
// records hold; what comes out is an index this engine keeps as its own,
// and it goes beside the table for the write-back to find.
void Indexar(const std::string& bytes) {
    const auto indice = tt::fuzz::ScratchPath("TABLA.MDX");
    std::error_code error;
    std::filesystem::remove(indice, error);
    detail::Contents contenido;
    try {
        contenido = detail::ParseTable(bytes, "TABLA.DBF");
    } catch (const tt::Error&) {
        return;
    }
    std::vector<detail::IndexTag> tags;
    for (std::size_t i = 0; i < contenido.layout.columns.size() && tags.size() < detail::kMaxIndexTags; ++i) {
        const detail::Column& columna = contenido.layout.columns[i];
        if (columna.code == 'N' && columna.width <= 20) tags.push_back({"T" + std::to_string(i), i});
    }
    if (tags.empty()) return;
    std::string mdx;
    try {
        mdx = detail::ProductionIndexImage(contenido.layout, contenido.image, tags, "TABLA", "TABLA.DBF", std::tm{});
    } catch (const tt::Error&) {
        return; // a value that is no number
    }
    const bool nivel3 = (static_cast<unsigned char>(contenido.layout.header[0]) & 0x07) == 3;
    if (nivel3 && detail::TagsWeCanKeep(mdx, contenido.layout).size() != tags.size()) __builtin_trap();
    tt::fuzz::WriteScratch("TABLA.MDX", reinterpret_cast<const std::uint8_t*>(mdx.data()), mdx.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    LeerComoIndice(bytes);
    try {
        Table tabla(bytes, "TABLA.DBF");
        Leer(tabla);
    } catch (const tt::Error&) {
        return 0;
    }
    Indexar(bytes);
    const auto archivo = tt::fuzz::WriteScratch("TABLA.DBF", data, size);
    const std::string texto(reinterpret_cast<const char*>(data), size < 12 ? size : 12);
    try {
        Table tabla(archivo, OpenMode::Exclusive);
        Cambiar(tabla, texto);
        tabla.close();
    } catch (const tt::Error&) {
        return 0;
    }
    // What was written back opens and reads again.
    Table tabla(archivo, OpenMode::Shared);
    Leer(tabla);
    return 0;
}
