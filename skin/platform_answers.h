// The skin's answers to the program's requests for system colours, brushes, sizes and
// fonts, while a skin is in force. The program's module (the exe, which carries all of
// our code) has its imports of those functions pointed at the answers; the system and
// its controls keep their own values.
#pragma once

#include <windows.h>

class CSkinWindowsMetrics;

class PlatformAnswers {
 public:
  // Answers the requests of `module` (the program's own when null) from `metrics`, which
  // must stay alive until Withdraw. Installing again only changes the record.
  static void Install(const CSkinWindowsMetrics* metrics, HMODULE module = nullptr);
  // Gives the requests back to the system.
  static void Withdraw();
  static bool Installed();
};
