// The interception of window creation: while a skin is in force, a hook on the thread
// that loaded it subclasses the windows that the skin draws as they are created (also
// while high contrast has them draw the system's look, so that they take the skin
// again when it goes off).
#pragma once

#include <windows.h>

class CSkinManager;
class SkinnedWindow;

// Installs the hook on the calling thread for `manager` (once; a second call changes the
// manager only).
void InstallSkinHook(CSkinManager* manager);
// Removes the hook if `manager` installed it. Windows already skinned stay skinned.
void WithdrawSkinHook(CSkinManager* manager);
bool SkinHookInstalled();

// Makes the skinned object for a window the skin draws (dialogs, push buttons, static
// texts and icons, popup menus, tooltips), attached to it; null for other windows.
// `create` is the window's creation record when it is being created, null for an
// existing window.
SkinnedWindow* SkinWindow(CSkinManager& manager, HWND hwnd, CREATESTRUCTW* create);
