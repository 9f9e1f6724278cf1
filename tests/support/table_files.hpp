#pragma once

// Taking a table away between cases, as Windows allows it: never while
// someone holds it open.

#include <filesystem>

namespace tt::testing {

// Deletes the table's file and its production index (same name, ".MDX") when
// they exist. A table that someone holds open, in this process or another,
// is left in place and false is returned, as on Windows, where an open file
// cannot be deleted; a CreateTable that follows then reports it as locked.
bool DeleteTableFiles(const std::filesystem::path& file);

} // namespace tt::testing
