#pragma once

// What running under Wine changes for the window.

namespace tt::app::win32 {

// Under Wine: its ntdll exports wine_get_version.
bool BajoWine();

// Whether Wine's HTML engine (Gecko), which its help viewer draws pages with,
// is where Wine looks for it. Debian does not ship it: without it the viewer
// shows the contents beside blank pages.
bool HayMotorHtmlDeWine();

} // namespace tt::app::win32
