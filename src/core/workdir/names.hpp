#pragma once

// The names a run gives to what it keeps in Horavant's working folder, and the
// files it replaces there. Whatever a run reads from that folder (a journal,
// a backup entry's name) may name only these: the folder is shared, and a
// name found there is data, never a path to follow.

#include <array>
#include <string>
#include <string_view>

namespace tt::workdir {

// Everything a run creates for itself in the working folder starts with this:
// staging folders, the folder that takes the replaced tables, the journal.
// Horavant reads its tables by name and never looks at them.
inline constexpr const char* kPrefijoPropio = ".transtavora-";

// The journal of a swap under way, and the same journal once the run that
// wrote it has decided to undo the swap.
inline constexpr const char* kDiario = ".transtavora-diario";
inline constexpr const char* kDiarioDeshacer = ".transtavora-deshacer";

// The folders a run makes beside the tables, each named by the prefix and
// random digits: the new tables, the old ones set aside (the entry-to-be), an
// old entry on its way out. An earlier version set the old tables aside in
// the fourth, and never made it again.
inline constexpr const char* kPrefijoNuevo = ".transtavora-nuevo-";
inline constexpr const char* kPrefijoApartado = ".transtavora-copia-";
inline constexpr const char* kPrefijoBorrar = ".transtavora-borrar-";
inline constexpr const char* kPrefijoRespaldoAntiguo = ".transtavora-respaldo-";

// The backup entries, one subfolder each, visible to whoever opens the
// working folder.
inline constexpr const char* kCarpetaCopias = "TransTavora-copias";
inline constexpr const char* kInforme = "informe.txt";
// Beside the report, what the listing of entries reads: the report is for
// people, and its wording may change.
inline constexpr const char* kRegistro = "registro.txt";

// Horavant's working tables, which an import rebuilds and a restore puts back.
inline constexpr std::array<const char*, 9> kTablasDeTrabajo = {
    "ASIGNOMT.DBF", "PROFT.DBF", "AULAT.DBF", "CURSOST.DBF", "GRUPOST.DBF",
    "ASIGT.DBF", "DIASHORAST.DBF", "DIASHORAST2.DBF", "PERIODOS.DBF"};

// The production index an import writes with its table and a restore puts
// back with it.
inline constexpr std::array<const char*, 1> kIndicesDeTrabajo = {"DIASHORAST2.MDX"};

// The production indexes of the rebuilt tables that have none now (stale once
// a table is rebuilt, an old index would not match its new table) and the
// template table that no longer exists: an import sets them aside too.
inline constexpr std::array<const char*, 8> kObsoletos = {
    "ASIGNOMT.MDX", "PROFT.MDX", "AULAT.MDX", "CURSOST.MDX",
    "GRUPOST.MDX", "ASIGT.MDX", "DIASHORAST.MDX", "JORNADAS.DBF"};

// Whether `nombre` is one of the files above, in any letter case (Horavant
// under Wine may have written "proft.dbf"): the only files a swap moves.
bool EsArchivoDelConjunto(std::string_view nombre);

// Whether `nombre` is `prefijo` followed by the digits a run gives its
// folders: nothing else, no separator, no "..", nothing after them.
bool EsNombreConDigitos(std::string_view nombre, std::string_view prefijo);

} // namespace tt::workdir
