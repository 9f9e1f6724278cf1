/*
 * Recognises the names of ISO-8859-1 and reads the encoding label from a document's XML
 * declaration. A small cursor walks the declaration: the literal "<?xml", a version
 * pseudo-attribute, then an encoding one only if it follows. Any mismatch spends the cursor and
 * the label comes back empty. The same label list is handed to libxml2 as aliases of its
 * ISO-8859-1 converter.
 */
#include "latin1_labels.hpp"

#include <libxml/encoding.h>

#include <array>
#include <string>

namespace tt::xml::detail {

namespace {

// "iso_8859-1:1987" is a label too, but an XML encoding name cannot hold ':'.
constexpr std::array<std::string_view, 10> kLatin1Labels = {
    "iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1", "latin1",
    "l1",         "iso-ir-100", "csisolatin1", "ibm819", "cp819"};

// Lowers ASCII letters only, so other bytes compare as they are, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A cursor over the declaration: each step either matches or leaves the
// cursor spent, so a malformed declaration reads as none.
class Declaration {
public:
    explicit Declaration(std::string_view text) : rest_(text) {}

    bool ok() const { return ok_; }

    void blanks(bool required) {
        const std::size_t before = rest_.size();
        while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
        // Missing required blanks fail the cursor, so "<?xmlversion" is no declaration.
        if (required && rest_.size() == before) ok_ = false;
    }
    void literal(std::string_view word) {
        // A failed cursor stays failed: later literals never match, even where the text would.
        if (ok_ && rest_.starts_with(word))
            rest_.remove_prefix(word.size());
        else
            ok_ = false;
    }
    // S 'name' S? '=' S? quoted value
    std::string_view pseudoAttribute(std::string_view name) {
        blanks(true);
        literal(name);
        blanks(false);
        literal("=");
        blanks(false);
        if (!ok_ || rest_.empty() || (rest_.front() != '"' && rest_.front() != '\'')) {
            ok_ = false;
            return {};
        }
        const char quote = rest_.front();
        // The value runs to the next quote of the same kind, so single quotes may hold double
        // ones; with no closing quote the cursor fails.
        const std::size_t end = rest_.find(quote, 1);
        if (end == std::string_view::npos) {
            ok_ = false;
            return {};
        }
        const std::string_view value = rest_.substr(1, end - 1);
        rest_.remove_prefix(end + 1);
        return value;
    }
    bool encodingFollows() const {
        std::string_view ahead = rest_;
        while (!ahead.empty() && IsBlank(ahead.front())) ahead.remove_prefix(1);
        // Needs at least one blank before "encoding" and an unfailed cursor; a declaration with
        // only a version gives no label.
        return ok_ && ahead.size() < rest_.size() && ahead.starts_with("encoding");
    }

private:
    std::string_view rest_;
    bool ok_ = true;
};

} // namespace

bool IsLatin1Label(std::string_view label) {
    for (const std::string_view known : kLatin1Labels)
        if (SameIgnoringAsciiCase(label, known)) return true;
    return false;
}

std::string DeclaredEncodingLabel(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    Declaration declaration(bytes);
    declaration.literal("<?xml");
    declaration.pseudoAttribute("version");
    if (!declaration.encodingFollows()) return {};
    const std::string_view label = declaration.pseudoAttribute("encoding");
    return declaration.ok() ? std::string(label) : std::string();
}

void RegisterLatin1Aliases() {
    for (const std::string_view label : kLatin1Labels)
        xmlAddEncodingAlias("ISO-8859-1", std::string(label).c_str());
}

} // namespace tt::xml::detail
