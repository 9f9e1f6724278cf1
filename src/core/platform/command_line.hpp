#pragma once

#include <string>
#include <vector>

namespace tt::platform {

// The program's arguments in UTF-8, its own name first, as argv lists them.
// On Windows they are read again from the wide command line: argv holds them
// in the ANSI code page, where a name outside it arrives with '?' in it.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard output and error as on every system: UTF-8 with "\n" line ends,
// so that scripts read the same bytes everywhere. On Windows the console is
// told the code page (it would take the bytes for its OEM one) and the C
// runtime is kept from writing "\r\n".
void UseUtf8Output();

} // namespace tt::platform
