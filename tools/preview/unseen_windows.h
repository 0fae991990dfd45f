// The preview's windows kept out of the user's way: while an object of this class lives,
// every top-level window of this thread lies off every screen whenever it is placed or
// shown, and showing or placing it does not activate it. The windows are pictured by
// printing themselves (window_capture.h), which needs neither, so on Windows, where the
// preview runs on the user's own desktop, nothing shows and nothing takes the focus.
#pragma once

#include <windows.h>

class ScopedUnseenWindows {
 public:
  ScopedUnseenWindows();
  ~ScopedUnseenWindows();
  ScopedUnseenWindows(const ScopedUnseenWindows&) = delete;
  ScopedUnseenWindows& operator=(const ScopedUnseenWindows&) = delete;

  // Where the windows are put: far left of and above any monitor.
  static constexpr int kAway = -30000;

 private:
  // Gives each top-level window, as it is made, a procedure that keeps it away.
  static LRESULT CALLBACK BeforeMessage(int code, WPARAM wParam, LPARAM lParam);
  HHOOK hook_;
};
