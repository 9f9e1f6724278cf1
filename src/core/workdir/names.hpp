#pragma once

// The names a run gives to what it keeps in Horavant's working folder.

namespace tt::workdir {

// Everything a run creates for itself in the working folder starts with this:
// staging folders, the folder that takes the replaced tables, the journal.
// Horavant reads its tables by name and never looks at them.
inline constexpr const char* kPrefijoPropio = ".transtavora-";

// The journal of a swap under way, and the same journal once the run that
// wrote it has decided to undo the swap.
inline constexpr const char* kDiario = ".transtavora-diario";
inline constexpr const char* kDiarioDeshacer = ".transtavora-deshacer";

// The backup entries, one subfolder each, visible to whoever opens the
// working folder.
inline constexpr const char* kCarpetaCopias = "TransTavora-copias";
inline constexpr const char* kInforme = "informe.txt";

} // namespace tt::workdir
