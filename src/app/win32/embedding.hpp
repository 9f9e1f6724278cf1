#pragma once

// The window inside Horavant's, in command-line mode.

#include <cstdint>

#include "app/win32/handles.hpp"

namespace tt::app::win32 {

// How the window lives in Horavant's window: as its true child, or, under
// Wine, as a borderless window of its own laid over the host's client area:
// Wine parents a child of another process's window but never draws it.
enum class FormaIncrustada { Hija, Superpuesta };

// Superpuesta under Wine, Hija elsewhere.
FormaIncrustada FormaDelSistema();

// The window of the command line's handle: 32 bits, sign-extended as 64-bit
// Windows shares handles with 32-bit programs.
HWND__* VentanaDeManejador(std::uint32_t manejador);

// Drops `ventana`'s border and puts it at the top left of `anfitrion`'s client
// area, its client size kept: a child of it, or a popup it owns.
void Incrustar(HWND__* ventana, HWND__* anfitrion, FormaIncrustada forma);

// Keeps a Superpuesta window over the host's client area as the host moves.
void SeguirAnfitrion(HWND__* ventana, HWND__* anfitrion);

} // namespace tt::app::win32
