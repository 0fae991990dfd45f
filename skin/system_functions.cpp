#include "system_functions.h"

namespace {
template <typename F>
void Resolve(F& f, HMODULE dll, const char* name) {
  f = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(dll, name)));
}
}  // namespace

const SystemFunctions& System() {
  static const SystemFunctions functions = [] {
    SystemFunctions f{};
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    HMODULE gdi32 = ::GetModuleHandleW(L"gdi32.dll");
    Resolve(f.GetSysColor, user32, "GetSysColor");
    Resolve(f.GetSysColorBrush, user32, "GetSysColorBrush");
    Resolve(f.GetSystemMetrics, user32, "GetSystemMetrics");
    Resolve(f.SystemParametersInfoW, user32, "SystemParametersInfoW");
    Resolve(f.FillRect, user32, "FillRect");
    Resolve(f.DeleteObject, gdi32, "DeleteObject");
    // The program loads uxtheme only when it uses it; then the answer below has
    // something to patch, and the system's function is found here.
    if (HMODULE uxtheme = ::GetModuleHandleW(L"uxtheme.dll"))
      Resolve(f.GetThemeSysBool, uxtheme, "GetThemeSysBool");
    return f;
  }();
  return functions;
}
