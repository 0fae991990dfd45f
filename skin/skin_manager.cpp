#include "skin_manager.h"

CSkinManager* GetSkinManager() {
  static CSkinManager manager;
  return &manager;
}

BOOL CSkinManager::LoadSkinFile(const wchar_t* path, const wchar_t* themeName) {
  (void)path;
  (void)themeName;
  // The skin reader is not wired in yet: drop what was in force and report the truth.
  m_skinning = false;
  return FALSE;
}
