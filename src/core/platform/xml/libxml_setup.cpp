/*
 * Prepares libxml2 once per process with the Windows-1252 converter and the Latin-1 aliases,
 * silences its generic error channel for a scope, and turns paths into UTF-8 for messages.
 */
#include "libxml_setup.hpp"

#include "latin1_labels.hpp"
#include "windows1252_encoding.hpp"

#include <libxml/globals.h>
#include <libxml/parser.h>

namespace tt::xml::detail {

void EnsureLibxmlReady() {
    // A function-local static runs the setup exactly once, even when threads arrive together.
    static const bool ready = [] {
        LIBXML_TEST_VERSION
        xmlInitParser();
        RegisterWindows1252Encoding();
        RegisterLatin1Aliases();
        return true;
    }();
    (void)ready;
}

namespace {
void Ignore(void*, const char*, ...) {}
} // namespace

QuietGenericErrors::QuietGenericErrors()
    : previous_(xmlGenericError), previousContext_(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, Ignore);
}

QuietGenericErrors::~QuietGenericErrors() { xmlSetGenericErrorFunc(previousContext_, previous_); }

std::string ShownPath(const std::filesystem::path& file) {
    const std::u8string utf8 = file.u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace tt::xml::detail
