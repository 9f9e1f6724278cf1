#pragma once

#include "app/win32/handles.hpp"
#include "app/win32/window_look.hpp"

namespace tt::app::win32 {

// A panel filled top to bottom from `inicio` through `medio` to `fin`, as the
// classic gradient panels were. Its controls' clicks go on to its parent; it
// answers their colours (ColoresDeControl).
HWND__* CrearPanelDegradado(HWND__* padre, Limites limites, Color inicio, Color medio, Color fin);

} // namespace tt::app::win32
