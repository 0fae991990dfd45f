#include "skin_manager.h"

#include <string>

#include "resource_file.h"
#include "schema.h"

CSkinManager* GetSkinManager() {
  static CSkinManager manager;
  return &manager;
}

CSkinManager::CSkinManager() : m_container(std::make_shared<CSkinManagerResourceFile>()) {}

CSkinManager::~CSkinManager() {
  m_schema.reset();
  m_container->Close();
}

CSkinManagerClass* CSkinManager::GetSkinClass(const wchar_t* className) const {
  if (!m_schema || className == nullptr) return nullptr;
  return m_schema->GetClass(AsU16(className));
}

bool CSkinManager::EnvironmentAllowsSkins() {
  HDC screen = ::GetDC(nullptr);
  const int bitsPerPixel = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
  ::ReleaseDC(nullptr, screen);
  if (bitsPerPixel >= 1 && bitsPerPixel <= 8) return false;

  // The process's modules can be listed through PSAPI or the ToolHelp snapshot.
  if (HMODULE psapi = ::LoadLibraryW(L"PSAPI.DLL")) {
    ::FreeLibrary(psapi);
    return true;
  }
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  return kernel != nullptr && ::GetProcAddress(kernel, "CreateToolhelp32Snapshot") != nullptr;
}

BOOL CSkinManager::LoadSkinFile(const wchar_t* path, const wchar_t* themeName) {
  m_schema.reset();
  const bool previous = m_skinning;

  if (!EnvironmentAllowsSkins()) {
    Fail(previous);
    return FALSE;
  }

  m_container->Close();
  const std::u16string_view theme = themeName ? std::u16string_view(AsU16(themeName)) : std::u16string_view();
  if (path == nullptr || !m_container->Open(AsU16(path), theme)) {
    Fail(previous);
    return FALSE;
  }

  m_schema = std::make_shared<CSkinManagerSchema>(m_container, m_screen);
  m_schema->ReadProperties();
  m_container->SetPremultiplyAlpha(m_schema->PremultiplyAlpha());

  m_skinning = true;
  return TRUE;
}

void CSkinManager::Fail(bool /*previous*/) {
  // The module opened by a failed load stays open until the next load; only the skin in
  // force goes.
  m_skinning = false;
  m_schema.reset();
}
