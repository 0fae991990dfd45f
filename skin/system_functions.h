// The system's own functions for the requests that the skin answers while it is in force.
// The skin framework's own code calls these where it needs the system's answer: the
// program's import table may point at the skin's answers instead.
#pragma once

#include <windows.h>

struct SystemFunctions {
  DWORD(WINAPI* GetSysColor)(int);
  HBRUSH(WINAPI* GetSysColorBrush)(int);
  int(WINAPI* GetSystemMetrics)(int);
  BOOL(WINAPI* SystemParametersInfoW)(UINT, UINT, PVOID, UINT);
  int(WINAPI* FillRect)(HDC, const RECT*, HBRUSH);
  BOOL(WINAPI* DeleteObject)(HGDIOBJ);
  // uxtheme's GetThemeSysBool(theme, property id); null when uxtheme is not loaded.
  BOOL(WINAPI* GetThemeSysBool)(HANDLE, int);
};

// Looked up in user32, gdi32 and uxtheme on first use.
const SystemFunctions& System();
