/*
 * Builds and reads the production index of a table, whose tags each order the records by one
 * numeric field. NewIndexTags validates the requested tags against the layout.
 * ProductionIndexImage then lays out the whole file through Writer: four header pages hold the
 * file header and tag table, followed by a header block and a bottom-up B-tree for each tag. Last,
 * it threads the tag table into a binary tree by name and records the page count. TagsWeCanKeep
 * returns an existing file's tags only when every field it checks matches what
 * ProductionIndexImage writes, and none otherwise.
 */
#include "platform/dbf/dbf_production_index.hpp"

#include "error.hpp"
#include "platform/dbf/dbf_cell.hpp"
#include "platform/dbf/dbf_index_key.hpp"
#include "text/clipper.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace tt::dbf::detail {

namespace {

// Pages spanned by one block. This value is written into the file header, and TagsWeCanKeep
// requires it back.
constexpr std::size_t kPagesPerBlock = kIndexBlock / kIndexPage;
// ProductionIndexImage starts the image at this many pages, so the first block Writer allocates
// follows them.
constexpr std::size_t kHeaderPages = 4; // file header and tag table

// File header.
constexpr unsigned char kVersion = 2; // dBase IV
constexpr std::size_t kCreatedAt = 1;
constexpr std::size_t kDataFileNameAt = 4;
constexpr std::size_t kDataFileNameSize = 16;
constexpr std::size_t kPagesPerBlockAt = 20;
constexpr std::size_t kBlockSizeAt = 22;
constexpr std::size_t kProductionFlagAt = 24;
constexpr std::size_t kTagSlotsAt = 25;
constexpr std::size_t kTagEntrySizeAt = 26;
constexpr std::size_t kTagsInUseAt = 28;
constexpr std::size_t kPagesInFileAt = 32;
constexpr std::size_t kUpdatedAt = 44;
constexpr unsigned char kTagSlots = 48; // the first slot, at 512, is never used
// The slot at 512 is skipped, so entry i sits at 544 + 32*i.
constexpr std::size_t kTagTableAt = 544;
constexpr std::size_t kTagEntrySize = 32;

// Tag table entry.
constexpr std::size_t kTagNameAt = 4;
constexpr std::size_t kMaxTagName = 10; // NUL-terminated in 11 bytes
constexpr std::size_t kTagKeyFormatAt = 15;
constexpr std::size_t kThreadLessAt = 16;
constexpr std::size_t kThreadGreaterAt = 17;
constexpr std::size_t kThreadBackAt = 18;
constexpr std::size_t kTagKeyTypeAt = 20;
// TagsWeCanKeep refuses any tag whose entry or header lacks this format.
constexpr unsigned char kFieldKey = 0x10; // the key is a field, not an expression
constexpr char kNumericKeyType = 'N';

// Tag header block.
constexpr std::size_t kRootAt = 0;
constexpr std::size_t kTagPagesAt = 4;
constexpr std::size_t kKeyFormatAt = 8;
constexpr std::size_t kKeyTypeAt = 9;
constexpr std::size_t kKeyLengthAt = 12;
constexpr std::size_t kMaxKeysAt = 14;
constexpr std::size_t kSecondaryTypeAt = 16;
constexpr std::size_t kKeyItemLengthAt = 18;
constexpr std::size_t kUniqueAt = 23;
constexpr std::size_t kExpressionAt = 24;

// Tree nodes: the key count, four unused bytes, then items of a pointer
// (a record number in a leaf, a child's page above) and a key. An inner
// node has one pointer more than keys, after its last item; in a leaf that
// place stays zero.
constexpr std::size_t kItemsAt = 8;
constexpr std::size_t kKeyItemLength = 4 + kNumericKeyLength;
// An item is a 4-byte pointer plus a 12-byte key. The 8 bytes before the items and the trailing
// 4-byte pointer of an inner node are taken out of the block before dividing.
constexpr std::size_t kMaxKeysPerNode = (kIndexBlock - kItemsAt - 4) / kKeyItemLength;

// The same limit NewLayout puts on a new numeric field's width.
constexpr int kMaxNumericWidth = 20;

void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The same three bytes of years since 1900, month and day that a table header holds.
void PutDate(std::string& bytes, std::size_t at, const std::tm& day) {
    bytes[at] = static_cast<char>(day.tm_year); // years since 1900
    bytes[at + 1] = static_cast<char>(day.tm_mon + 1);
    bytes[at + 2] = static_cast<char>(day.tm_mday);
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsValidTagName(std::string_view name) {
    if (name.empty() || name.size() > kMaxTagName || !IsAsciiLetter(name.front())) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// True for a header whose version's low three bits are 3; an empty header is not one.
bool IsLevel3(const Layout& layout) {
    return !layout.header.empty() && (static_cast<unsigned char>(layout.header[0]) & 0x07) == 3;
}

// What a key can be built from: N fields no wider than dBase IV's, whose
// every value has at most 20 digits.
bool IsKeyColumn(const Column& column) {
    return column.code == 'N' && column.width <= static_cast<std::size_t>(kMaxNumericWidth);
}

// Returns the first column whose name matches ignoring ASCII case, so "qty" finds QTY.
std::optional<std::size_t> ColumnNamed(const Layout& layout, std::string_view name) {
    for (std::size_t i = 0; i < layout.columns.size(); ++i)
        if (text::EqualNoCaseAscii(layout.columns[i].def.name, name)) return i;
    return std::nullopt;
}

// Sizes of `count` items cut into as few nodes of at most `most` as will
// hold them, as even as possible: no node is left nearly empty.
std::vector<std::size_t> Split(std::size_t count, std::size_t most) {
    const std::size_t nodes = std::max<std::size_t>(1, (count + most - 1) / most);
    std::vector<std::size_t> sizes(nodes, count / nodes);
    for (std::size_t i = 0; i < count % nodes; ++i) ++sizes[i];
    return sizes;
}

// The value orders the keys; the encoded key is what the nodes store.
struct Keyed {
    DecimalValue value;
    NumericKey key{};
    std::uint32_t record = 0; // from 1, as dBase numbers records
};

// One node of a tree under construction: its page and the greatest key
// below it, which its parent stores beside the pointer to it.
struct Placed {
    std::uint32_t page = 0;
    NumericKey greatest{};
};

// Appends zeroed blocks to the index image it refers to and fills in nodes in place. A block's
// page is the image's length in pages before the append.
class Writer {
public:
    explicit Writer(std::string& file) : file_(file) {}

    std::uint32_t newBlock() {
        const auto page = static_cast<std::uint32_t>(file_.size() / kIndexPage);
        file_.append(kIndexBlock, '\0');
        return page;
    }

    // Writes the count, then each pointer and key from byte 8 on, then `lastPointer` after the
    // last item; leaves pass 0. Callers keep `items` within kMaxKeysPerNode so they fit the block.
    void putNode(std::uint32_t page, const std::vector<std::pair<std::uint32_t, NumericKey>>& items,
                 std::uint32_t lastPointer) {
        const std::size_t at = page * kIndexPage;
        PutLittleEndian(file_, at, static_cast<std::uint32_t>(items.size()), 4);
        std::size_t item = at + kItemsAt;
        for (const auto& [pointer, key] : items) {
            PutLittleEndian(file_, item, pointer, 4);
            std::memcpy(file_.data() + item + 4, key.data(), key.size());
            item += kKeyItemLength;
        }
        PutLittleEndian(file_, item, lastPointer, 4);
    }

private:
    std::string& file_;
};

// The values of the tag's field in every record, deleted ones included (dBase
// keeps them in its indexes too), in key order, equal keys in record order.
std::vector<Keyed> SortedKeys(const Layout& layout, std::string_view image, const Column& column,
                              const std::string& shownFile) {
    // Counts records from the image length. The image must therefore hold the header and the
    // records without the end marker, as Contents keeps it.
    const std::size_t records = (image.size() - layout.header.size()) / layout.recordLength;
    std::vector<Keyed> keys;
    keys.reserve(records);
    for (std::size_t row = 0; row < records; ++row) {
        const std::string_view cell =
            image.substr(layout.header.size() + row * layout.recordLength + column.offset, column.width);
        const std::string text = CellText(column, cell);
        const auto value = ReadDecimal(text);
        // A key exists only when the value does, so both are set whenever the push below runs.
        const auto key = value ? EncodeNumericKey(*value) : std::nullopt;
        if (!key)
            throw Error(shownFile + ", fila " + std::to_string(row + 1) + ", campo " + column.def.name + ": '" +
                        text + "' no es un valor numérico que quepa en el índice");
        keys.push_back({*value, *key, static_cast<std::uint32_t>(row + 1)});
    }
    // Orders by exact decimal value rather than by key bytes; the sort is stable, so equal values
    // keep record order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyed& a, const Keyed& b) { return CompareDecimal(a.value, b.value) < 0; });
    return keys;
}

// The B-tree of one tag, leaves first and the root last; returns the root's page.
std::uint32_t WriteTree(Writer& writer, const std::vector<Keyed>& keys) {
    std::vector<Placed> level;
    std::size_t next = 0;
    for (const std::size_t size : Split(keys.size(), kMaxKeysPerNode)) {
        std::vector<std::pair<std::uint32_t, NumericKey>> items;
        for (std::size_t i = 0; i < size; ++i, ++next) items.emplace_back(keys[next].record, keys[next].key);
        Placed leaf{writer.newBlock(), items.empty() ? NumericKey{} : items.back().second};
        writer.putNode(leaf.page, items, 0);
        level.push_back(leaf);
    }
    while (level.size() > 1) {
        std::vector<Placed> above;
        std::size_t child = 0;
        // Split allows one child more than the key limit, because an inner node carries one
        // pointer beyond its keys.
        for (const std::size_t size : Split(level.size(), kMaxKeysPerNode + 1)) {
            std::vector<std::pair<std::uint32_t, NumericKey>> items;
            for (std::size_t i = 0; i + 1 < size; ++i, ++child) items.emplace_back(level[child].page, level[child].greatest);
            const Placed& last = level[child++];
            Placed inner{writer.newBlock(), last.greatest};
            writer.putNode(inner.page, items, last.page);
            above.push_back(inner);
        }
        level = std::move(above);
    }
    return level.front().page;
}

// The key expression is the field name, left NUL-terminated by the block's zero fill.
// TagsWeCanKeep checks these same fields when it reads the index back.
void PutTagHeader(std::string& file, std::uint32_t page, std::uint32_t root, const Column& column) {
    const std::size_t at = page * kIndexPage;
    PutLittleEndian(file, at + kRootAt, root, 4);
    file[at + kKeyFormatAt] = static_cast<char>(kFieldKey);
    file[at + kKeyTypeAt] = kNumericKeyType;
    PutLittleEndian(file, at + kKeyLengthAt, kNumericKeyLength, 2);
    PutLittleEndian(file, at + kMaxKeysAt, kMaxKeysPerNode, 2);
    PutLittleEndian(file, at + kSecondaryTypeAt, 0, 2);
    PutLittleEndian(file, at + kKeyItemLengthAt, kKeyItemLength, 2);
    file[at + kUniqueAt] = 0;
    file.replace(at + kExpressionAt, column.def.name.size(), column.def.name);
}

// dBase finds a tag by name through a binary tree threaded in the tag table:
// each entry points (by entry number, from 1) to the tags whose names sort
// before and after it, and back to its parent.
void ThreadTagNames(std::string& file, const std::vector<IndexTag>& tags) {
    const auto entry = [](std::size_t i) { return kTagTableAt + i * kTagEntrySize; };
    // Entry numbers are stored from 1, so that 0 means no child. Tags are inserted in order with
    // the first one as root, and names are compared bytewise. For tags B, A and C, entry 1 gets 2
    // as its less child and 3 as its greater child, and both point back to 1.
    for (std::size_t i = 1; i < tags.size(); ++i) {
        std::size_t parent = 0;
        for (;;) {
            const std::size_t slot = entry(parent) + (tags[i].name < tags[parent].name ? kThreadLessAt : kThreadGreaterAt);
            const auto child = static_cast<unsigned char>(file[slot]);
            if (child == 0) {
                file[slot] = static_cast<char>(i + 1);
                file[entry(i) + kThreadBackAt] = static_cast<char>(parent + 1);
                break;
            }
            parent = child - 1u;
        }
    }
}

} // namespace

// Each request must name a column of the table (ignoring case) and carry a valid tag name. Once
// upper-cased, the name must be unique, and the column must be 'N' with a width of at most 20.
// Tags are allowed only for level 3 tables, and each tag records its column's index.
std::vector<IndexTag> NewIndexTags(const Layout& layout, const std::vector<IndexDef>& indexes,
                                   const std::string& shownName) {
    const std::string cannot = "No se puede crear la tabla " + shownName + ": ";
    std::vector<IndexTag> tags;
    for (const IndexDef& index : indexes) {
        const auto column = ColumnNamed(layout, index.field);
        if (!column)
            throw Error(cannot + "el índice " + index.tag + " usa el campo " + index.field + ", que la tabla no tiene");
        if (!IsValidTagName(index.tag))
            throw Error(cannot + "el nombre de índice '" + index.tag + "' no es válido (de 1 a 10 letras, cifras o _)");
        IndexTag tag{AsciiUpper(index.tag), *column};
        for (const IndexTag& earlier : tags)
            if (earlier.name == tag.name) throw Error(cannot + "el índice " + tag.name + " está repetido");
        if (!IsKeyColumn(layout.columns[tag.column]))
            throw Error(cannot + "el índice " + tag.name + " usa el campo " + layout.columns[tag.column].def.name +
                        ", que no es numérico");
        tags.push_back(std::move(tag));
    }
    if (tags.size() > kMaxIndexTags)
        throw Error(cannot + "tiene más de " + std::to_string(kMaxIndexTags) + " índices");
    if (!tags.empty() && !IsLevel3(layout))
        throw Error(cannot + "sus índices solo se pueden guardar con nombres de campo de hasta 10 caracteres");
    return tags;
}

// `image` is a header followed by records. Each tag gets its header block before its tree, so the
// header's page precedes the tree's pages.
std::string ProductionIndexImage(const Layout& layout, std::string_view image, const std::vector<IndexTag>& tags,
                                 const std::string& tableName, const std::string& shownFile, const std::tm& today) {
    std::string file(kHeaderPages * kIndexPage, '\0');
    file[0] = static_cast<char>(kVersion);
    PutDate(file, kCreatedAt, today);
    // The table name, upper-cased and cut to 16 characters; the rest of the field stays zero.
    const std::string dataName = AsciiUpper(tableName).substr(0, kDataFileNameSize);
    file.replace(kDataFileNameAt, dataName.size(), dataName);
    PutLittleEndian(file, kPagesPerBlockAt, kPagesPerBlock, 2);
    PutLittleEndian(file, kBlockSizeAt, kIndexBlock, 2);
    file[kProductionFlagAt] = 1;
    file[kTagSlotsAt] = static_cast<char>(kTagSlots);
    file[kTagEntrySizeAt] = static_cast<char>(kTagEntrySize);
    PutLittleEndian(file, kTagsInUseAt, static_cast<std::uint32_t>(tags.size()), 2);
    PutDate(file, kUpdatedAt, today);

    Writer writer(file);
    std::vector<std::uint32_t> headers;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const Column& column = layout.columns[tags[i].column];
        const std::uint32_t header = writer.newBlock();
        const std::uint32_t root = WriteTree(writer, SortedKeys(layout, image, column, shownFile));
        PutTagHeader(file, header, root, column);
        headers.push_back(header);

        const std::size_t entry = kTagTableAt + i * kTagEntrySize;
        PutLittleEndian(file, entry, header, 4);
        file.replace(entry + kTagNameAt, tags[i].name.size(), tags[i].name);
        file[entry + kTagKeyFormatAt] = static_cast<char>(kFieldKey);
        file[entry + kTagKeyTypeAt] = kNumericKeyType;
    }
    ThreadTagNames(file, tags);

    // Taken only after every tree is written, because the file header and each tag header both
    // record the final page count.
    const auto pages = static_cast<std::uint32_t>(file.size() / kIndexPage);
    PutLittleEndian(file, kPagesInFileAt, pages, 4);
    for (const std::uint32_t header : headers) PutLittleEndian(file, header * kIndexPage + kTagPagesAt, pages, 4);
    return file;
}

// Accepts the file only when its header, every tag entry and every tag header carry exactly what
// ProductionIndexImage writes. Tag names must be valid and distinct, and each expression must name
// a key column of `layout`. Any difference gives no tags, as does a tag header that lies beyond
// the bytes given.
std::vector<IndexTag> TagsWeCanKeep(std::string_view file, const Layout& layout) {
    if (!IsLevel3(layout) || file.size() < kHeaderPages * kIndexPage) return {};
    if (static_cast<unsigned char>(file[0]) != kVersion || LittleEndian(file, kPagesPerBlockAt, 2) != kPagesPerBlock ||
        LittleEndian(file, kBlockSizeAt, 2) != kIndexBlock || file[kProductionFlagAt] != 1 ||
        static_cast<unsigned char>(file[kTagSlotsAt]) != kTagSlots ||
        static_cast<unsigned char>(file[kTagEntrySizeAt]) != kTagEntrySize)
        return {};
    const std::uint32_t count = LittleEndian(file, kTagsInUseAt, 2);
    if (count == 0 || count > kMaxIndexTags) return {};

    std::vector<IndexTag> tags;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view entry = file.substr(kTagTableAt + i * kTagEntrySize, kTagEntrySize);
        const std::string_view nameField = entry.substr(kTagNameAt, kMaxTagName + 1);
        const std::string_view name = nameField.substr(0, nameField.find('\0'));
        if (!IsValidTagName(name) || static_cast<unsigned char>(entry[kTagKeyFormatAt]) != kFieldKey ||
            entry[kTagKeyTypeAt] != kNumericKeyType)
            return {};

        // Computed in 64 bits so that a large page number times the page size cannot wrap.
        const std::uint64_t at = std::uint64_t{LittleEndian(entry, 0, 4)} * kIndexPage;
        // The tag header must lie past the header pages and entirely within the bytes given.
        if (at < kHeaderPages * kIndexPage || at + kIndexBlock > file.size()) return {};
        const std::string_view header = file.substr(static_cast<std::size_t>(at), kIndexBlock);
        if (static_cast<unsigned char>(header[kKeyFormatAt]) != kFieldKey || header[kKeyTypeAt] != kNumericKeyType ||
            LittleEndian(header, kKeyLengthAt, 2) != kNumericKeyLength ||
            LittleEndian(header, kSecondaryTypeAt, 2) != 0 ||
            LittleEndian(header, kKeyItemLengthAt, 2) != kKeyItemLength || header[kUniqueAt] != 0)
            return {};
        // A filter or anything else this engine would not write again sits
        // after the key expression: the rest of the block must be empty.
        const std::size_t end = header.find('\0', kExpressionAt);
        // A block with no NUL after the expression is refused as well.
        if (end == std::string_view::npos ||
            header.find_first_not_of('\0', end) != std::string_view::npos)
            return {};
        // The expression is matched to column names ignoring ASCII case.
        const auto column = ColumnNamed(layout, header.substr(kExpressionAt, end - kExpressionAt));
        if (!column || !IsKeyColumn(layout.columns[*column])) return {};
        // The name is kept as stored, not upper-cased, and repeats are compared exactly.
        IndexTag tag{std::string(name), *column};
        for (const IndexTag& earlier : tags)
            if (earlier.name == tag.name) return {};
        tags.push_back(std::move(tag));
    }
    return tags;
}

} // namespace tt::dbf::detail
