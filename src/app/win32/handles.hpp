#pragma once

// The Win32 handles our headers name, declared the way <windows.h> declares
// them (STRICT), so that headers stay free of it.

struct HWND__;
struct HFONT__;
struct tagMSG;
