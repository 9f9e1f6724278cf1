#pragma once

// The windows' message loops: the program's own and the modal one of
// "Plantillas Horarias". The keys that mean something to a window reach it
// before the dialog manager (Tab, arrows, mnemonics) sees them.

#include <functional>
#include <optional>

#include "app/logic/vista_principal.hpp"
#include "app/win32/handles.hpp"

namespace tt::app::win32 {

// Enter, Escape or F1 pressed without Shift, Ctrl or Alt, from a key-down
// message; nullopt for anything else.
std::optional<Tecla> TeclaDe(const tagMSG& mensaje);

// Whether the message is for `ventana` or one of its controls.
bool EsDe(const tagMSG& mensaje, HWND__* ventana);

// Serves the thread's messages until `terminado()` holds or WM_QUIT arrives,
// which is posted again for the loops outside; returns false on WM_QUIT.
// `atender` sees each message first and returns true when it took it.
bool AtenderMensajes(HWND__* ventana, const std::function<bool(const tagMSG&)>& atender,
                     const std::function<bool()>& terminado);

} // namespace tt::app::win32
