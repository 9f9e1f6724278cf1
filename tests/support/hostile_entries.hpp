#pragma once

// What a hostile user can leave in a shared folder besides files: links,
// junctions, pipes. Where the system (or Wine) cannot make one, the test
// that needs it says so and skips that case rather than fake it.

#include <filesystem>
#include <string>

namespace tt::testing {

// Whether links can be made, and are seen as links (on Windows the call may
// need rights, or Wine may lack it). Measured once per run, in a folder of
// its own on the same disk as `carpeta`; the reason when not is in
// PorQueNoHayEnlaces().
bool PuedeCrearEnlaces(const std::filesystem::path& carpeta);
const std::string& PorQueNoHayEnlaces();

// A symbolic link at `enlace` to `destino`, a file or a folder. Throws
// std::runtime_error when it cannot be made.
void CrearEnlace(const std::filesystem::path& destino, const std::filesystem::path& enlace);

// Windows: a junction at `enlace` to the folder `destino` (a link to it
// elsewhere). Whether Wine makes them is measured like links.
bool PuedeCrearUniones(const std::filesystem::path& carpeta);
void CrearUnion(const std::filesystem::path& destino, const std::filesystem::path& enlace);

// Whether the tests run under Wine, which shows a Unix link as what it
// leads to, and a dangling one not at all (measured with Wine 8.0).
bool BajoWine();

// Whether a link under one of the program's own names stays where it is
// rather than being removed as the link it is: under Wine, where removing it
// would remove what it leads to.
bool LosEnlacesSeQuedan();

// Under Wine, removes `carpeta` with the host's own tools when links were
// made inside it (Windows' removal would reach what they lead to); false
// when there was nothing of the kind to do.
bool QuitarConElAnfitrion(const std::filesystem::path& carpeta);

#ifndef _WIN32
// A named pipe: opening it to read waits for a writer.
void CrearTuberia(const std::filesystem::path& ruta);
#endif

} // namespace tt::testing
