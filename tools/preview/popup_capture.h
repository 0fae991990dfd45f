// Pictures of the small windows the program opens over its own: the system menu with an
// item under the keyboard, and a control's tooltip. Both are the program's and the
// system's real ones, opened the way a user opens them, so whatever the program does to
// draw them is in the picture.
#pragma once

#include <windows.h>

#include <string>

#include "preview_sheet.h"

// Opens `window`'s system menu as Alt+Space does (WM_SYSCOMMAND SC_KEYMENU through the
// window's own handling), moves the keyboard to an item so that one is hot, pictures the
// menu and closes it. The shot has no pixels when no menu opened.
WindowShot PictureSystemMenu(HWND window, std::string label);

// Shows the tooltip of `control` (a tooltip owned by its top-level window with a tool for
// it) below the control, pictures it and hides it again. No pixels when the control has
// no tip.
WindowShot PictureToolTip(HWND control, std::string label);
