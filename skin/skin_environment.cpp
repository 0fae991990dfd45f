#include "skin_environment.h"

#include "gdi_handles.h"
#include "system_functions.h"

namespace {

class WindowsSkinEnvironment final : public SkinEnvironment {
 public:
  int ScreenBitsPerPixel() override {
    const WindowDc screen(nullptr);
    if (screen.Get() == nullptr) return 0;
    // Both factors count: 1 bit on 4 planes is a depth of 4.
    return ::GetDeviceCaps(screen.Get(), BITSPIXEL) * ::GetDeviceCaps(screen.Get(), PLANES);
  }
  bool LibraryLoads(const wchar_t* name) override {
    HMODULE module = ::LoadLibraryW(name);
    if (module == nullptr) return false;
    ::FreeLibrary(module);
    return true;
  }
  bool KernelExports(const char* name) override {
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    return kernel != nullptr && ::GetProcAddress(kernel, name) != nullptr;
  }
};

WindowsSkinEnvironment g_windows;
SkinEnvironment* g_installed = nullptr;  // a test's stand-in, while one is installed

}  // namespace

bool SkinEnvironment::HighContrast() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  return System().SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

SkinEnvironment& GetSkinEnvironment() { return g_installed ? *g_installed : g_windows; }

ScopedSkinEnvironment::ScopedSkinEnvironment(SkinEnvironment& environment) : m_previous(g_installed) {
  g_installed = &environment;
}

ScopedSkinEnvironment::~ScopedSkinEnvironment() { g_installed = m_previous; }

bool SkinEnvironmentAllowsSkins(SkinEnvironment& environment) {
  const int bitsPerPixel = environment.ScreenBitsPerPixel();
  // An unknown depth of 0 is let through; only 1 to 8 is refused.
  if (bitsPerPixel >= 1 && bitsPerPixel <= 8) return false;
  return environment.LibraryLoads(L"PSAPI.DLL") || environment.KernelExports("CreateToolhelp32Snapshot");
}
