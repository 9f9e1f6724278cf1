// TRAMOS_HORARIOS of the chosen template into the week's periods: every slot
// for days 1 to 7 into DIASHORAST2, then, in start-time order through its
// index, into DIASHORAST with one hour number per distinct start time; the
// template's JORNADAS_ESCOLARES rows into PERIODOS.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "import/field_defs.hpp"
#include "import/contexto_importacion.hpp"
#include "import/record_group.hpp"
#include "import/template_choice.hpp"
#include "import/valid_records.hpp"
#include "import/working_table_schemas.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "text/integer_conversion.hpp"

namespace tt::importer {

namespace {

using dbf::FieldDef;
using dbf::FieldType;

constexpr int kDiasSemana = 7;

// The fields of DIASHORAST and DIASHORAST2, found once for all their rows.
struct ColumnasDiasHoras {
    explicit ColumnasDiasHoras(const dbf::Table& t)
        : diho(t.field("DIHO")), dia(t.field("DIA")), hora(t.field("HORA")), textohor(t.field("TEXTOHOR")),
          coddiho(t.field("CODDIHO")), horaDesde(t.field("HORADESDE")), horaHasta(t.field("HORAHASTA")),
          minutos(t.field("MINUTOS")) {}
    dbf::Field diho, dia, hora, textohor, coddiho, horaDesde, horaHasta, minutos;

    // The texts a DIASHORAST row shares with its DIASHORAST2 row.
    std::array<dbf::Field, 5> copiados() const { return {textohor, coddiho, horaDesde, horaHasta, minutos}; }
};

std::string DosCifras(std::int64_t valor) {
    std::string texto = std::to_string(valor);
    return texto.size() < 2 ? "0" + texto : texto;
}

// Minutes after midnight as "hh:mm"; 1440 is "24:00".
std::string TextoHora(std::int64_t minutos) {
    const auto horas = static_cast<std::int64_t>(std::floor(static_cast<double>(minutos) / 60.0));
    return DosCifras(horas) + ":" + DosCifras(minutos % 60);
}

// Every slot of the chosen template, once per day, with its start minute in
// ORDEN. HORA and DIHO number the slots in document order for now; the slot
// number advances with every record of two or more dato, of any template.
void PasarTramos(ContextoImportacion& contexto, dbf::Table& provisional) {
    const ColumnasDiasHoras campos(provisional);
    const dbf::Field orden = provisional.field("ORDEN");
    int tramo = 1;
    for (const Registro& registro : LeerGrupo(contexto.documento, "TRAMOS_HORARIOS")) {
        if (!registro.pasaReglaDeOmision()) {
            contexto.resumen.omitido("registros con menos de dos datos (TRAMOS_HORARIOS)");
            continue;
        }
        const int numero = tramo++;
        if (CodigoDePlantilla(registro.dato(4)) != contexto.PlantillaElegida) {
            contexto.resumen.omitido("tramos de otras plantillas horarias");
            continue;
        }
        // Two or three dato: no template code, so it counts only where the
        // chosen code is empty too, and no start or end to place it by.
        if (registro.datos() < 4) {
            contexto.resumen.omitido("tramos sin hora de inicio o de fin (TRAMOS_HORARIOS)");
            continue;
        }
        const std::int64_t desde = text::ParseInteger(registro.dato(2));
        const std::int64_t hasta = text::ParseInteger(registro.dato(3));
        for (int dia = 1; dia <= kDiasSemana; ++dia) {
            ContarCaracteresPerdidos(contexto, registro, {0, 1}, "DIASHORAST");
            provisional.append();
            provisional.setText(campos.diho, std::to_string(dia) + std::to_string(numero));
            provisional.setText(campos.coddiho, registro.dato(0));
            provisional.setText(campos.dia, std::to_string(dia));
            provisional.setText(campos.hora, std::to_string(numero));
            provisional.setText(campos.textohor, registro.dato(1));
            provisional.setText(campos.horaDesde, TextoHora(desde));
            provisional.setText(campos.horaHasta, TextoHora(hasta));
            provisional.setText(campos.minutos, std::to_string(hasta - desde));
            provisional.setInteger(orden, desde);
            provisional.post();
        }
    }
}

// The rows in start-time order through the table's ORDEN index; each new
// start time takes the next hour number, whatever the gap.
void NumerarHoras(dbf::Table& provisional, dbf::Table& definitiva) {
    provisional.setIndexOrder("ORDEN");
    if (provisional.eof()) return;
    const ColumnasDiasHoras origen(provisional), destino(definitiva);
    const dbf::Field campoOrden = provisional.field("ORDEN");
    std::int64_t inicio = provisional.asInteger(campoOrden);
    int hora = 1;
    for (; !provisional.eof(); provisional.next()) {
        const std::int64_t orden = provisional.asInteger(campoOrden);
        if (orden > inicio) {
            ++hora;
            inicio = orden;
        }
        const std::string dia = provisional.asText(origen.dia);
        definitiva.append();
        definitiva.setText(destino.diho, dia + std::to_string(hora));
        definitiva.setText(destino.dia, dia);
        definitiva.setText(destino.hora, std::to_string(hora));
        const auto desde = origen.copiados();
        const auto hacia = destino.copiados();
        for (std::size_t i = 0; i < desde.size(); ++i) definitiva.setText(hacia[i], provisional.asText(desde[i]));
        definitiva.post();
    }
}

void PasarPeriodos(ContextoImportacion& contexto, dbf::Table& periodos) {
    for (const Registro& registro : LeerGrupo(contexto.documento, "JORNADAS_ESCOLARES")) {
        if (CodigoDePlantilla(registro.dato(0)) != contexto.PlantillaElegida) continue;
        ContarCaracteresPerdidos(contexto, registro, {0, 1, 2, 3}, "PERIODOS");
        periodos.append();
        periodos.setText("CJORNADA", registro.dato(0));
        periodos.setText("JORNADA", registro.dato(1));
        periodos.setText("FECINI", registro.dato(2));
        periodos.setText("FECFIN", registro.dato(3));
        periodos.post();
    }
}

} // namespace

void TransformarJornadasTramos(ContextoImportacion& contexto) {
    const auto rutaDiasHoras = contexto.tabla("DIASHORAST.DBF");
    const auto rutaProvisional = contexto.tabla("DIASHORAST2.DBF");
    const auto rutaPeriodos = contexto.tabla("PERIODOS.DBF");
    dbf::CreateTable(rutaDiasHoras, CamposDIASHORAST());
    dbf::CreateTable(rutaProvisional, CamposDIASHORAST2(), IndicesDIASHORAST2());
    dbf::CreateTable(rutaPeriodos, CamposPERIODOS());

    contexto.PlantillaElegida = ElegirPlantilla(contexto.documento, contexto.selector);

    dbf::Table provisional(rutaProvisional, dbf::OpenMode::Exclusive);
    PasarTramos(contexto, provisional);
    dbf::Table diasHoras(rutaDiasHoras, dbf::OpenMode::Exclusive);
    NumerarHoras(provisional, diasHoras);
    contexto.resumen.filas("DIASHORAST2", provisional.recordCount());
    contexto.resumen.filas("DIASHORAST", diasHoras.recordCount());
    // Horavant would have no period to place a lesson in.
    if (diasHoras.recordCount() == 0)
        contexto.resumen.aviso("plantilla horaria elegida sin tramos horarios (DIASHORAST vacía)");
    provisional.close();
    diasHoras.close();

    dbf::Table periodos(rutaPeriodos, dbf::OpenMode::Exclusive);
    PasarPeriodos(contexto, periodos);
    contexto.resumen.filas("PERIODOS", periodos.recordCount());
    periodos.close();
}

} // namespace tt::importer
