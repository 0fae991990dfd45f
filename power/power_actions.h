// The display, lock and power actions of the main dialog's buttons and hot key. All of
// them reach the system through GetSystemCalls().
#pragma once

#include <windows.h>

// The values of the native shutdown service's action that the program uses.
enum ForceShutdownAction : int {
  kShutdownNoReboot = 0,  // shut down and stay off
  kShutdownReboot = 1,    // shut down and restart
};

// Sends `window` (the program's main window) the system command that switches the
// display off; the window's default processing does the work.
void TurnDisplayOff(HWND window);

// Switches the display off as above and, once that is done, locks the workstation.
void TurnDisplayOffAndLock(HWND window);

// Enables the shutdown privilege as far as the process may, then calls the native
// shutdown service with `action` (kShutdownNoReboot or kShutdownReboot) at once: no
// program is asked to save or close. Any other action value calls no service. Nothing is
// reported: when the system refuses, the function just returns.
void ForceShutdown(int action);
