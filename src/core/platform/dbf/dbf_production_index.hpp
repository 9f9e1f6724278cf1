#pragma once

// A table's production index, the .MDX beside it that a dBase IV engine opens
// with the table when the header says there is one. This engine writes it
// whole, from the records, every time it writes the table: numeric tags only
// (what the working tables need), ascending, not unique, equal keys in record
// order.
//
// The file is made of 512-byte pages grouped in 1024-byte blocks. Pages 0 to
// 3 hold the file header and the tag table; each tag then has a header block
// and the blocks of its B-tree. Every pointer counts pages.

#include "platform/dbf/dbf_layout.hpp"

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tt::dbf::detail {

struct IndexTag {
    std::string name;       // 1 to 10 characters, as stored
    std::size_t column = 0; // the numeric column whose values it orders
};

constexpr std::size_t kIndexPage = 512;
constexpr std::size_t kIndexBlock = 1024;
constexpr std::size_t kMaxIndexTags = 47;

// The tags of a new table, checked against its layout: a valid and unique
// name, a numeric field of width up to 20 (any of its values fits a key), a
// dBase IV table (level 7 keeps its indexes differently). Throws tt::Error
// "No se puede crear la tabla <shownName>: ..." otherwise.
std::vector<IndexTag> NewIndexTags(const Layout& layout, const std::vector<IndexDef>& indexes,
                                   const std::string& shownName);

// The .MDX of a table whose header and records are `image` (as Contents
// holds it), for the data file called `tableName` (no extension). Throws
// tt::Error naming `shownFile` and the record when a value is no number.
std::string ProductionIndexImage(const Layout& layout, std::string_view image, const std::vector<IndexTag>& tags,
                                 const std::string& tableName, const std::string& shownFile, const std::tm& today);

// The tags of an existing .MDX, read from `fileStart` (its first bytes: the
// header, the tag table and the tag header blocks that fall inside), when
// this engine would have written every one of them as it stands; empty
// otherwise, and then the index cannot be kept up to date here.
std::vector<IndexTag> TagsWeCanKeep(std::string_view fileStart, const Layout& layout);

} // namespace tt::dbf::detail
