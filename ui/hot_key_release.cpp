#include "hot_key_release.h"

#include <cstdint>

#include "system_calls.h"

namespace {

// The keys of Ctrl+Alt+Shift+F10. The generic modifier codes answer for either the left
// or the right key.
constexpr int kHotKeys[] = {VK_CONTROL, VK_MENU, VK_SHIFT, VK_F10};

}  // namespace

bool HotKeyReleaseWait::HotKeysUp() {
  for (int key : kHotKeys)
    if (GetSystemCalls().GetAsyncKeyState(key) & 0x8000) return false;
  return true;
}

bool HotKeyReleaseWait::Press(HWND window, DWORD pressedAt) {
  if (m_waiting) return false;
  // Signed difference of tick counts: right across their wrap.
  if (m_ended && int32_t(pressedAt - m_endedAt) < 0) return false;
  if (HotKeysUp()) return true;
  SystemCalls& sys = GetSystemCalls();
  // Without a timer there is nothing to wait with: act at once, as before.
  if (sys.SetTimer(window, kTimerId, kPollIntervalMs) == 0) return true;
  m_waiting = true;
  m_startedAt = sys.GetTickCount();
  return false;
}

bool HotKeyReleaseWait::Poll(HWND window) {
  if (!m_waiting) {
    GetSystemCalls().KillTimer(window, kTimerId);  // a tick left over from an ended wait
    return false;
  }
  // Unsigned subtraction: right across the 49.7-day wrap of the tick count.
  const DWORD waited = GetSystemCalls().GetTickCount() - m_startedAt;
  if (!HotKeysUp() && waited < kLongestWaitMs) return false;
  Cancel(window);
  m_ended = true;
  m_endedAt = GetSystemCalls().GetTickCount();
  return true;
}

void HotKeyReleaseWait::Cancel(HWND window) {
  if (!m_waiting) return;
  m_waiting = false;
  GetSystemCalls().KillTimer(window, kTimerId);
}
