#include "platform/dbf/dbf_table.hpp"

#include "error.hpp"
#include "platform/dbf/dbf_cell.hpp"
#include "platform/dbf/dbf_index_file.hpp"
#include "platform/dbf/dbf_layout.hpp"
#include "platform/dbf/dbf_production_index.hpp"
#include "platform/display_path.hpp"
#include "text/clipper.hpp"
#include "platform/file_lock.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace tt::dbf {

namespace fs = std::filesystem;
using detail::Column;
using platform::FileLock;

namespace {

constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

Error Locked(const std::string& shownName) {
    return Error("La tabla " + shownName + " está bloqueada por otro programa");
}

// Stable sort of `rows` by keys[i], the key of rows[i].
template <class Key>
void SortRows(std::vector<std::size_t>& rows, const std::vector<Key>& keys) {
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::size_t> sorted(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = rows[order[i]];
    rows = std::move(sorted);
}

// The state of a table that must be open, whatever its constness.
template <class State>
State& Opened(const std::unique_ptr<State>& impl) {
    if (!impl) throw Error("La tabla no está abierta");
    if (!impl->open) throw Error("La tabla " + impl->shown + " está cerrada");
    return *impl;
}

// The table's bytes through its lock, then its production index beside it
// when it has tags. The index is built first: a value that cannot be a key
// stops the writing before any byte changes.
void WriteTableFiles(const fs::path& file, const detail::Layout& layout, std::string& image,
                     const std::vector<detail::IndexTag>& tags, FileLock& lock) {
    const std::tm today = detail::Today();
    std::string index;
    std::vector<std::size_t> indexed;
    if (!tags.empty()) {
        index = detail::ProductionIndexImage(layout, image, tags, platform::DisplayPath(file.stem()),
                                             platform::DisplayPath(file.filename()), today);
        for (const detail::IndexTag& tag : tags) indexed.push_back(tag.column);
    }
    detail::SealImage(layout, image, today, indexed);
    lock.overwrite(image);
    if (!tags.empty()) detail::WriteProductionIndex(file, index);
}

} // namespace

void CreateTable(const fs::path& file, const std::vector<FieldDef>& fields,
                 const std::vector<IndexDef>& indexes) {
    const std::string shown = platform::DisplayPath(file);
    const detail::Layout layout = detail::NewLayout(fields, shown);
    const std::vector<detail::IndexTag> tags = detail::NewIndexTags(layout, indexes, shown);
    const auto lock = FileLock::tryLock(file, FileLock::Kind::Exclusive, /*create=*/true);
    if (!lock) throw Locked(shown);
    std::string image = layout.header;
    WriteTableFiles(file, layout, image, tags, *lock);
}

struct Table::Impl {
    fs::path file;                  // empty for a table made from bytes
    std::string shown;              // the table in messages: its path, or the name given
    std::string shownFile;          // its file's name, for the place of a bad value
    OpenMode mode = OpenMode::Shared;
    bool open = false;
    std::unique_ptr<FileLock> lock; // held while a table file is open
    detail::Layout layout;
    std::vector<FieldDef> fields;

    // The file's bytes while open: the header, then every record back to back,
    // deleted ones included; written back whole, with no second copy.
    std::string image;
    std::size_t dataStart = 0;      // where the records begin
    std::string blankRecord;        // what append() adds, made once
    std::size_t physicalCount = 0;  // records stored, the pending one included
    std::size_t liveCount = 0;      // records not deleted, the pending one excluded
    bool pending = false;           // the last record is appended but not posted
    bool modified = false;

    std::optional<std::size_t> orderColumn;

    // The visible rows in order, rebuilt when invalid; the cursor is a
    // physical row and, while the view is valid, its place in the view.
    std::vector<std::size_t> view;
    bool viewValid = false;
    std::size_t current = kNoRow;
    std::size_t place = 0;
    bool placeValid = false;

    std::string_view cell(std::size_t row, const Column& column) const {
        return std::string_view(image).substr(dataStart + row * layout.recordLength + column.offset, column.width);
    }
    char* cellForWrite(std::size_t row, const Column& column) {
        return image.data() + dataStart + row * layout.recordLength + column.offset;
    }
    // A field of a row through `reader`. A value that does not read says
    // where it is, as dBase numbers records (from 1, deleted ones included).
    template <class Reader>
    auto readAt(std::size_t row, const Column& column, Reader reader) const {
        try {
            return reader(column, cell(row, column));
        } catch (const Error& error) {
            throw Error(shownFile + ", fila " + std::to_string(row + 1) +
                        ", campo " + column.def.name + ": " + error.what());
        }
    }

    bool isLive(std::size_t row) const {
        return image[dataStart + row * layout.recordLength] != detail::kDeletedFlag &&
               !(pending && row + 1 == physicalCount);
    }
    std::size_t columnIndex(const std::string& name) const {
        for (std::size_t i = 0; i < layout.columns.size(); ++i)
            if (text::EqualNoCaseAscii(layout.columns[i].def.name, name)) return i;
        throw Error("La tabla " + shown + " no tiene el campo " + name);
    }

    void invalidateView() {
        viewValid = false;
        placeValid = false;
    }

    void ensureView() {
        if (viewValid) return;
        view.clear();
        for (std::size_t row = 0; row < physicalCount; ++row)
            if (isLive(row)) view.push_back(row);
        if (orderColumn) sortView(layout.columns[*orderColumn]);
        viewValid = true;
        placeValid = false;
    }

    // Numbers compare as numbers, everything else by its stored bytes.
    void sortView(const Column& column) {
        if (column.def.type == FieldType::Integer) {
            std::vector<std::int64_t> keys;
            keys.reserve(view.size());
            for (const std::size_t row : view) keys.push_back(readAt(row, column, detail::CellInteger));
            SortRows(view, keys);
        } else if (column.def.type == FieldType::Float) {
            std::vector<double> keys;
            keys.reserve(view.size());
            for (const std::size_t row : view) {
                const double key = readAt(row, column, detail::CellFloat);
                // A NaN from a foreign binary field would break the ordering.
                keys.push_back(std::isnan(key) ? -std::numeric_limits<double>::infinity() : key);
            }
            SortRows(view, keys);
        } else {
            std::vector<std::string_view> keys;
            keys.reserve(view.size());
            for (const std::size_t row : view) keys.push_back(cell(row, column));
            SortRows(view, keys);
        }
    }

    void settle() {
        if (pending) post();
    }

    void post() {
        pending = false;
        ++liveCount;
        modified = true;
        invalidateView();
    }

    void goFirst() {
        settle();
        ensureView();
        place = 0;
        placeValid = true;
        current = view.empty() ? kNoRow : view.front();
    }

    void goNext() {
        settle();
        if (current == kNoRow) return;
        ensureView();
        if (!placeValid) {
            // The current row may have moved in the order (its key edited).
            const auto found = std::find(view.begin(), view.end(), current);
            place = static_cast<std::size_t>(found - view.begin());
            placeValid = true;
        }
        place = std::min(place + 1, view.size());
        current = place < view.size() ? view[place] : kNoRow;
    }

    void requireWritable() const {
        if (mode == OpenMode::Shared)
            throw Error("La tabla " + shown + " está abierta solo para lectura");
    }

    char* currentCell(const Column& column) {
        requireWritable();
        if (current == kNoRow) throw Error("La tabla " + shown + " no tiene un registro actual");
        return cellForWrite(current, column);
    }

    // A change in place may move the row in the order.
    void noteEdit(std::size_t column) {
        if (pending) return;
        modified = true;
        if (column == orderColumn) invalidateView();
    }

    std::size_t columnOf(Field field) const;

    // The current row's field through `reader`, or `blank` past the last row.
    template <class Reader, class Value>
    Value readCurrent(std::size_t index, Reader reader, Value blank) const {
        const Column& column = layout.columns[index];
        return current == kNoRow ? blank : readAt(current, column, reader);
    }

    template <class Writer, class Value>
    void writeCurrent(std::size_t index, Writer writer, const Value& value) {
        const Column& column = layout.columns[index];
        writer(column, currentCell(column), value, shown);
        noteEdit(index);
    }

    void dropPending() {
        if (!pending) return;
        pending = false;
        --physicalCount;
        image.resize(dataStart + physicalCount * layout.recordLength);
        if (current == physicalCount) current = kNoRow;
    }
};

Table::Table(const fs::path& file, OpenMode mode) {
    const std::string shown = platform::DisplayPath(file);
    std::error_code error;
    // Something else under the name (a folder, a pipe) is refused when opened, saying what it is.
    if (!fs::exists(file, error)) throw Error("No se encuentra la tabla " + shown);
    auto lock = FileLock::tryLock(
        file, mode == OpenMode::Exclusive ? FileLock::Kind::Exclusive : FileLock::Kind::Shared);
    if (!lock) throw Locked(shown);
    *this = Table(lock->readAll(), shown);
    Impl& t = *impl_;
    t.file = file;
    t.shownFile = platform::DisplayPath(file.filename());
    t.mode = mode;
    t.lock = std::move(lock);
}

Table::Table(std::string bytes, const std::string& name) : impl_(std::make_unique<Impl>()) {
    Impl& t = *impl_;
    t.shown = name;
    t.shownFile = name;
    detail::Contents contents = detail::ParseTable(std::move(bytes), t.shown);
    t.layout = std::move(contents.layout);
    t.image = std::move(contents.image);
    t.dataStart = t.layout.header.size();
    t.physicalCount = (t.image.size() - t.dataStart) / t.layout.recordLength;
    for (std::size_t row = 0; row < t.physicalCount; ++row)
        if (t.isLive(row)) ++t.liveCount;
    for (const Column& column : t.layout.columns) t.fields.push_back(column.def);
    t.open = true;
    t.goFirst();
}

Table::~Table() {
    try {
        close();
    } catch (...) {
        // A destructor must not throw; callers who care call close().
    }
}

Table::Table(Table&&) noexcept = default;

Table& Table::operator=(Table&& other) noexcept {
    if (this != &other) {
        try {
            close();
        } catch (...) {
        }
        impl_ = std::move(other.impl_);
    }
    return *this;
}

void Table::close() {
    if (!isOpen()) return;
    Impl& t = *impl_;
    t.dropPending();
    // Closed from here on, even when writing fails.
    t.open = false;
    const std::unique_ptr<FileLock> lock = std::move(t.lock);
    const bool modified = t.modified;
    t.modified = false;
    if (modified && lock) WriteTableFiles(t.file, t.layout, t.image, detail::TagsToKeep(t.file, t.layout), *lock);
    std::string().swap(t.image);
    t.view.clear();
    t.current = kNoRow;
}

bool Table::isOpen() const { return impl_ && impl_->open; }

const std::vector<FieldDef>& Table::fields() const {
    return Opened(impl_).fields;
}

void Table::first() {
    Opened(impl_).goFirst();
}

void Table::next() {
    Opened(impl_).goNext();
}

bool Table::eof() const {
    return Opened(impl_).current == kNoRow;
}

std::size_t Table::recordCount() const {
    return Opened(impl_).liveCount;
}

bool Table::locate(const std::string& field, std::int64_t value) {
    Impl& t = Opened(impl_);
    const Column& column = t.layout.columns[t.columnIndex(field)];
    t.settle();
    for (std::size_t row = 0; row < t.physicalCount; ++row) {
        if (!t.isLive(row)) continue;
        if (t.readAt(row, column, detail::CellWholeNumber) == value) {
            t.current = row;
            t.placeValid = false;
            return true;
        }
    }
    return false;
}

void Table::setIndexOrder(const std::string& field) {
    Impl& t = Opened(impl_);
    const std::optional<std::size_t> previous = t.orderColumn;
    t.orderColumn = field.empty() ? std::nullopt : std::optional<std::size_t>(t.columnIndex(field));
    t.invalidateView();
    try {
        t.goFirst();
    } catch (const Error&) {
        // A foreign field holding something that is no number cannot order the rows.
        t.orderColumn = previous;
        t.invalidateView();
        throw;
    }
}

Field Table::field(const std::string& name) const { return Field(Opened(impl_).columnIndex(name)); }

// A Field is an index the table gave; one from another table must not reach
// past this one's columns.
std::size_t Table::Impl::columnOf(Field field) const {
    if (field.index_ >= layout.columns.size()) throw Error("La tabla " + shown + " no tiene ese campo");
    return field.index_;
}

std::string Table::asText(const std::string& field) const { return asText(this->field(field)); }
std::int64_t Table::asInteger(const std::string& field) const { return asInteger(this->field(field)); }
double Table::asFloat(const std::string& field) const { return asFloat(this->field(field)); }
bool Table::asBool(const std::string& field) const { return asBool(this->field(field)); }

std::string Table::asText(Field field) const {
    const Impl& t = Opened(impl_);
    return t.readCurrent(t.columnOf(field), detail::CellText, std::string());
}

std::int64_t Table::asInteger(Field field) const {
    const Impl& t = Opened(impl_);
    return t.readCurrent(t.columnOf(field), detail::CellInteger, std::int64_t{0});
}

double Table::asFloat(Field field) const {
    const Impl& t = Opened(impl_);
    return t.readCurrent(t.columnOf(field), detail::CellFloat, 0.0);
}

bool Table::asBool(Field field) const {
    const Impl& t = Opened(impl_);
    return t.readCurrent(t.columnOf(field), detail::CellBool, false);
}

void Table::append() {
    Impl& t = Opened(impl_);
    t.requireWritable();
    t.settle();
    if (t.physicalCount == std::numeric_limits<std::uint32_t>::max())
        throw Error("La tabla " + t.shown + " no admite más registros");
    if (t.blankRecord.empty()) {
        t.blankRecord.assign(t.layout.recordLength, detail::kLiveFlag);
        for (const Column& column : t.layout.columns) detail::BlankCell(column, t.blankRecord.data() + column.offset);
    }
    t.image += t.blankRecord;
    t.current = t.physicalCount++;
    t.pending = true;
    t.placeValid = false;
}

void Table::setText(const std::string& field, const std::string& value) { setText(this->field(field), value); }
void Table::setBool(const std::string& field, bool value) { setBool(this->field(field), value); }
void Table::setInteger(const std::string& field, std::int64_t value) { setInteger(this->field(field), value); }
void Table::setFloat(const std::string& field, double value) { setFloat(this->field(field), value); }

void Table::setText(Field field, std::string_view value) {
    Impl& t = Opened(impl_);
    t.writeCurrent(t.columnOf(field), detail::PutText, value);
}

void Table::setBool(Field field, bool value) {
    Impl& t = Opened(impl_);
    t.writeCurrent(t.columnOf(field), detail::PutBool, value);
}

void Table::setInteger(Field field, std::int64_t value) {
    Impl& t = Opened(impl_);
    t.writeCurrent(t.columnOf(field), detail::PutInteger, value);
}

void Table::setFloat(Field field, double value) {
    Impl& t = Opened(impl_);
    t.writeCurrent(t.columnOf(field), detail::PutFloat, value);
}

void Table::post() {
    Impl& t = Opened(impl_);
    if (t.pending) t.post();
}

} // namespace tt::dbf
