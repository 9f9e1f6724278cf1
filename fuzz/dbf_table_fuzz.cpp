// Any bytes as a table file: the open, every field read as every type, the
// index order, the filter and locate on every field, then a change written
// back and the table read again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "error.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "scratch_file.hpp"

namespace {

using tt::dbf::OpenMode;
using tt::dbf::Table;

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
        (void)tabla.hasField(campo.name);
        Intentar([&] {
            tabla.setIndexOrder(campo.name);
            Recorrer(tabla);
        });
        Intentar([&] { tabla.setIndexOrder(""); });
        tabla.first();
        std::string valor;
        Intentar([&] { valor = tabla.asText(campo.name); });
        Intentar([&] {
            tabla.setFilter(campo.name, valor);
            Recorrer(tabla);
        });
        Intentar([&] { tabla.clearFilter(); });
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto archivo = tt::fuzz::WriteScratch("TABLA.DBF", data, size);
    try {
        Table tabla(archivo, OpenMode::Shared);
        Leer(tabla);
    } catch (const tt::Error&) {
        return 0;
    }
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
