#pragma once

// The production index file beside a table: found, read and replaced. Like
// the table, it lives in a folder other programs share, so what is found
// there is checked before it is believed.

#include "platform/dbf/dbf_production_index.hpp"

#include <filesystem>
#include <string_view>
#include <vector>

namespace tt::dbf::detail {

// Same name as the table, extension ".MDX".
std::filesystem::path ProductionIndexPath(const std::filesystem::path& table);

// The tags to keep up to date when the table is written back: those of the
// .MDX beside it, when its header announces one and the file is a plain file
// (not a link, a folder or a device) all of whose tags this engine writes.
// None otherwise: the table is then written without announcing an index.
std::vector<IndexTag> TagsToKeep(const std::filesystem::path& table, const Layout& layout);

// Puts `bytes` in place of the .MDX beside `table` whole, never in part, and
// without following a link found under its name. Throws tt::Error naming it.
void WriteProductionIndex(const std::filesystem::path& table, std::string_view bytes);

} // namespace tt::dbf::detail
