// The skin manager: loads the skin file and, while a skin is in force, draws the
// program's windows after it.
#pragma once

#include <windows.h>

#include <memory>

#include "windows_screen.h"

class CSkinManagerResourceFile;
class CSkinManagerSchema;
class CSkinManagerClass;

class CSkinManager {
 public:
  CSkinManager();
  ~CSkinManager();
  CSkinManager(const CSkinManager&) = delete;
  CSkinManager& operator=(const CSkinManager&) = delete;

  // Drops any skin in force, then loads the skin file at `path`. TRUE when the skin is in
  // force; FALSE leaves the system's look. `themeName` null selects the file's default.
  BOOL LoadSkinFile(const wchar_t* path, const wchar_t* themeName);

  // Whether a skin is in force.
  bool IsSkinning() const { return m_skinning; }
  // The schema of the skin in force, or null.
  CSkinManagerSchema* Schema() const { return m_schema.get(); }
  // The accessor of a class of the skin in force; null without a skin or for a name that
  // is not a class.
  CSkinManagerClass* GetSkinClass(const wchar_t* className) const;

 private:
  // Whether this desktop can show skins: more than 256 colours, and a way to list the
  // modules loaded in the process.
  static bool EnvironmentAllowsSkins();
  void Fail(bool previous);

  WindowsScreen m_screen;
  std::shared_ptr<CSkinManagerResourceFile> m_container;
  std::shared_ptr<CSkinManagerSchema> m_schema;
  bool m_skinning = false;
};

// The process-wide skin manager, created on first use; it lives until the process ends.
CSkinManager* GetSkinManager();
