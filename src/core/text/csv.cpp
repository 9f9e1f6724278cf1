/*
 * Parses and writes CSV fields. ReadCsv runs one CsvReader, which keeps a position and a line
 * counter over the input. Its records() skips blank lines, reads fields until no separator
 * follows, and tags each record with the line it began on. Its field() reads quoted and plain
 * fields and throws CsvError when the quoting is broken. CsvField quotes a value only when it has
 * to, and SeparatorName names the separator in messages.
 */
#include "text/csv.hpp"

namespace tt::text {

namespace {

// Walks the text once, counting lines, so that each record knows where it
// starts and each refusal where it stands.
class CsvReader {
public:
    CsvReader(std::string_view input, char separator) : input_(input), separator_(separator) {}

    std::vector<CsvRecord> records() {
        std::vector<CsvRecord> recordsRead;
        while (i_ < input_.size()) {
            if (lineEnd()) { // a blank line
                skipLineEnd();
                continue;
            }
            CsvRecord record{line_, {}};
            // The loop runs at least once, so every record has one field or more, and a separator
            // at the line's end adds an empty last field: "a;b;" gives "a", "b" and "".
            do {
                record.fields.push_back(field());
            } while (separator());
            if (lineEnd()) skipLineEnd();
            recordsRead.push_back(std::move(record));
        }
        return recordsRead;
    }

private:
    bool atEnd() const { return i_ == input_.size(); }
    bool lineEnd() const {
        if (atEnd()) return false;
        // A '\r' not followed by '\n' ends no line and stays part of the field.
        return input_[i_] == '\n' || (input_[i_] == '\r' && i_ + 1 < input_.size() && input_[i_ + 1] == '\n');
    }
    void skipLineEnd() {
        if (input_[i_] == '\r') ++i_;
        ++i_;
        ++line_;
    }
    bool separator() {
        if (atEnd() || input_[i_] != separator_) return false;
        ++i_;
        return true;
    }

    std::string field() {
        std::string value;
        if (!atEnd() && input_[i_] == '"') {
            // The line where the quote opened is kept so that the unclosed-quote error points to
            // the field's start rather than to the end of the text.
            const std::size_t openedAt = line_;
            for (++i_;; ++i_) {
                if (atEnd()) throw CsvError(openedAt, "las comillas que abren un campo no se cierran");
                const char c = input_[i_];
                if (c == '"') {
                    if (i_ + 1 < input_.size() && input_[i_ + 1] == '"') {
                        value += '"';
                        ++i_;
                        continue;
                    }
                    ++i_;
                    break;
                }
                // Inside quotes only '\n' counts a line, so a "\r\n" there is counted once; the
                // line breaks stay in the value.
                if (c == '\n') ++line_;
                value += c;
            }
            if (!atEnd() && !lineEnd() && input_[i_] != separator_)
                throw CsvError(line_, "tras las comillas que cierran un campo solo puede ir el separador (" +
                                           SeparatorName(separator_) + ") o el final de la línea");
            return value;
        }
        for (; !atEnd() && !lineEnd() && input_[i_] != separator_; ++i_) {
            if (input_[i_] == '"')
                throw CsvError(line_, "hay comillas dentro de un campo que no empieza por comillas (un campo con "
                                       "comillas va entero entre comillas, y cada comilla de dentro, doble: \"\")");
            value += input_[i_];
        }
        return value;
    }

    std::string_view input_;
    char separator_;
    std::size_t i_ = 0;
    std::size_t line_ = 1;
};

} // namespace

std::vector<CsvRecord> ReadCsv(std::string_view input, char separator) {
    return CsvReader(input, separator).records();
}

std::string CsvField(std::string_view value, std::string_view separators) {
    if (value.find_first_of("\"\r\n") == std::string_view::npos &&
        value.find_first_of(separators) == std::string_view::npos)
        return std::string(value);
    std::string field = "\"";
    for (const char c : value) {
        // Each quote is written twice: say "hi" becomes "say ""hi""" once the outer quotes are
        // added.
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

std::string SeparatorName(char separator) {
    if (separator == '\t') return "tabuladores";
    return std::string("'") + separator + "'";
}

} // namespace tt::text
