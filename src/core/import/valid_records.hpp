#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "import/contexto_importacion.hpp"
#include "import/record_group.hpp"

namespace tt::importer {

// The records of group `seq` that a converter turns into rows: those with at
// least two `dato`. The others are counted in the run's summary.
std::vector<Registro> LeerRegistrosValidos(ContextoImportacion& contexto, const std::string& seq);

// Counts a row of `tabla` written from these fields of `registro` in the
// summary when one of them lost a character to '?' ("Łucja" gives "?ucja").
void ContarCaracteresPerdidos(ContextoImportacion& contexto, const Registro& registro,
                              std::initializer_list<std::size_t> posiciones, const std::string& tabla);

} // namespace tt::importer
