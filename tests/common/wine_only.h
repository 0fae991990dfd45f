// Tests that press the forced shutdown or restart buttons run only under Wine, where the
// shutdown service is a harmless stub. On a real Windows machine the same click would
// switch it off, so there they refuse to run.
#pragma once

#include <windows.h>

inline bool RunningUnderWine() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
