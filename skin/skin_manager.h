// The skin manager: loads the skin file and, while a skin is in force, draws the
// program's windows after it.
#pragma once

#include <windows.h>

class CSkinManager {
 public:
  // Drops any skin in force, then loads the skin file at `path`. TRUE when the skin is in
  // force; FALSE leaves the system's look. `themeName` null selects the file's default.
  BOOL LoadSkinFile(const wchar_t* path, const wchar_t* themeName);
  // Whether a skin is in force.
  bool IsSkinning() const { return m_skinning; }

 private:
  bool m_skinning = false;
};

// The process-wide skin manager, created on first use; it lives until the process ends.
CSkinManager* GetSkinManager();
