#pragma once

// The file layout of a dBase table: header, field descriptors, record block
// and end marker, for dBase III+/IV (32-byte descriptors) and level 7
// (68-byte header, 48-byte descriptors, names up to 31 characters).

#include "platform/dbf/dbf_table.hpp"

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tt::dbf::detail {

struct Column {
    FieldDef def;
    char code = 'C';         // the type letter stored in the descriptor
    std::size_t offset = 0;  // within the record; byte 0 is the deletion flag
    std::size_t width = 0;
};

struct Layout {
    std::string header;      // the stored header, header-length bytes long
    std::vector<Column> columns;
    std::size_t recordLength = 0;
};

struct Contents {
    Layout layout;
    // The file as it stands, cut after its last record: the header, then
    // every record, deleted ones included, back to back.
    std::string image;
};

constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';

// Checks a whole file image against its own header and the file size, and
// keeps it. Throws tt::Error "La tabla <shownName> está dañada: <problem>".
Contents ParseTable(std::string image, const std::string& shownName);

// The layout of a new table. A field name longer than 10 characters makes it
// a level 7 table. Throws tt::Error naming the table for a field that cannot
// be stored.
Layout NewLayout(const std::vector<FieldDef>& fields, const std::string& shownName);

// Makes an image of header and records (as Contents holds it) the bytes of
// the file, in place: `today` and the record count in the header, the end
// marker after the records, and the production index announced exactly when
// `indexedColumns` (the columns a tag of the .MDX orders by) is not empty:
// the header's flag, and in a dBase IV table each indexed field's flag.
void SealImage(const Layout& layout, std::string& image, const std::tm& today,
               const std::vector<std::size_t>& indexedColumns);

// Whether the header says a production index (.MDX) goes with the table.
bool AnnouncesProductionIndex(const Layout& layout);

// The date a header records as its last change: the local date, or a zero
// date when the clock gives none the calendar can express (no reason to
// refuse writing a table).
std::tm Today();

} // namespace tt::dbf::detail
