#include "frame_system_calls.h"

#include <string>

namespace {
// dwmapi.h's values, spelled here so that the header's version does not matter.
constexpr DWORD kDwmwaNcRenderingPolicy = 2;  // DWMWA_NCRENDERING_POLICY
constexpr DWORD kDwmncrpUseWindowStyle = 0;   // DWMNCRP_USEWINDOWSTYLE: as the window's style says
constexpr DWORD kDwmncrpDisabled = 1;         // DWMNCRP_DISABLED: the compositor draws no frame

using DwmSetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using SetWindowThemeFunction = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

class RealFrameSystemCalls : public FrameSystemCalls {
 public:
  HMODULE LoadSystemLibrary(const wchar_t* name) override {
    if (HMODULE loaded = ::GetModuleHandleW(name)) return loaded;
    // By full path from the system folder, where kernel32 was loaded from: a DLL of that
    // name beside the program, or in the current folder, is never taken.
    wchar_t kernel[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(::GetModuleHandleW(L"kernel32.dll"), kernel, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path(kernel, length);
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return nullptr;
    path.resize(slash + 1);
    path += name;
    return ::LoadLibraryW(path.c_str());
  }
  FARPROC GetProcAddress(HMODULE module, const char* name) override { return ::GetProcAddress(module, name); }
};

FrameSystemCalls*& Installed() {
  static FrameSystemCalls* installed = nullptr;
  return installed;
}

template <typename F>
F Find(const wchar_t* library, const char* name) {
  FrameSystemCalls& calls = GetFrameSystemCalls();
  const HMODULE module = calls.LoadSystemLibrary(library);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(calls.GetProcAddress(module, name)));
}
}  // namespace

FrameSystemCalls& GetFrameSystemCalls() {
  static RealFrameSystemCalls real;
  FrameSystemCalls* installed = Installed();
  return installed != nullptr ? *installed : real;
}

ScopedFrameSystemCalls::ScopedFrameSystemCalls(FrameSystemCalls& calls) : previous_(Installed()) {
  Installed() = &calls;
}

ScopedFrameSystemCalls::~ScopedFrameSystemCalls() { Installed() = previous_; }

void LeaveFrameToSkin(HWND hwnd, bool skin) {
  // No drop shadow of our own: the compositor's shadow goes with its frame, and
  // CS_DROPSHADOW would give back only a rectangle around a frame whose corners the skin
  // may cut, on the dialog class that every dialog of the process shares (message boxes
  // included). A skinned window shows the skin's edges and nothing outside them.
  // With the compositor on (always from Windows 8), it draws the frame of a window with
  // a caption itself, around and over what the window draws in WM_NCPAINT, unless the
  // window turns that off.
  if (auto set = Find<DwmSetWindowAttributeFunction>(L"dwmapi.dll", "DwmSetWindowAttribute")) {
    const DWORD policy = skin ? kDwmncrpDisabled : kDwmncrpUseWindowStyle;
    set(hwnd, kDwmwaNcRenderingPolicy, &policy, sizeof policy);
  }
  // Without the compositor (Windows 7 basic and classic themes, remote sessions) the
  // visual style draws the frame, and its caption buttons outside WM_NCPAINT: an empty
  // application name and class list match no visual style; null ones drop that again.
  if (auto set = Find<SetWindowThemeFunction>(L"uxtheme.dll", "SetWindowTheme"))
    set(hwnd, skin ? L"" : nullptr, skin ? L"" : nullptr);
}
