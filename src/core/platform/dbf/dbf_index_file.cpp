#include "platform/dbf/dbf_index_file.hpp"

#include "platform/replacement_file.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace tt::dbf::detail {

namespace fs = std::filesystem;

namespace {

// Tag headers lie beyond the header pages, after the trees of the tags before
// them; an index whose headers are not within this much is not one this
// engine wrote for a working table.
constexpr std::size_t kMostRead = 16u << 20;

} // namespace

fs::path ProductionIndexPath(const fs::path& table) {
    fs::path index = table;
    index.replace_extension(".MDX");
    return index;
}

std::vector<IndexTag> TagsToKeep(const fs::path& table, const Layout& layout) {
    if (!AnnouncesProductionIndex(layout)) return {};
    const fs::path index = ProductionIndexPath(table);
    std::error_code error;
    // Opening a pipe would wait for a writer; a link may lead anywhere.
    if (!fs::is_regular_file(fs::symlink_status(index, error))) return {};
    const std::uintmax_t size = fs::file_size(index, error);
    if (error) return {};
    std::ifstream in(index, std::ios::binary);
    if (!in) return {};
    std::string start(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMostRead)), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    return TagsWeCanKeep(start, layout);
}

void WriteProductionIndex(const fs::path& table, std::string_view bytes) {
    platform::ReplacementFile file(ProductionIndexPath(table));
    file.write(bytes);
    file.commit();
}

} // namespace tt::dbf::detail
