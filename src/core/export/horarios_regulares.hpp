#pragma once

// The teacher groups of HORARIOS_REGULARES: every PROFT row with its placed
// lessons from SOLUC, in Velmora's keys.

#include "export/export_run.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/xml/element_writer.hpp"

#include <string>
#include <string_view>

namespace tt::exporter {

// The open tables the step reads; it leaves them open.
struct TablasHorario {
    dbf::Table& profesores;   // PROFT
    dbf::Table& soluc;        // SOLUC
    dbf::Table& asignaciones; // ASIGT
    dbf::Table& materias;     // ASIGNOMT
    dbf::Table& tramos;       // DIASHORAST
    dbf::Table& unidades;     // GRUPOST
};

// FECINI and FECFIN of PERIODOS, as read (Windows-1252).
struct Periodo {
    std::string inicio;
    std::string fin;
};

// Writes one group per PROFT row, in physical order, into the open
// HORARIOS_REGULARES group, and counts teachers, lessons and failed lookups
// in `resumen`. A clock text that is no time of day throws tt::Error.
void TransformarHorariosRegulares(xml::ElementWriter& salida, const TablasHorario& tablas, const Periodo& periodo,
                                  ResumenExportacion& resumen);

// A `dato` element named `nombre` holding `valor` (UTF-8).
void EscribirDato(xml::ElementWriter& salida, const char* nombre, std::string_view valor);

} // namespace tt::exporter
