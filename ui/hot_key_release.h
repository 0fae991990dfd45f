// Waits for the hot key's keys to be let go before the display goes off. WM_HOTKEY comes
// while Ctrl, Alt, Shift and F10 are still held; switched off at that moment, the display
// wakes again when the keys are released, since their release counts as input. So a
// press only starts a wait, a short timer polls the keys, and the display goes off once
// all four are up, or after a bound, whichever comes first. Presses during the wait, the
// key's own auto-repeat among them, are taken into that one wait; so is a press made
// during the wait whose message is handled only after it ended (a busy or slow machine).
#pragma once

#include <windows.h>

class HotKeyReleaseWait {
 public:
  // The window timer that polls the keys; its id is the dialog's own.
  static constexpr UINT_PTR kTimerId = 0x484B;  // "HK"
  // How often the keys are tested: the display goes off within this after the release.
  static constexpr UINT kPollIntervalMs = 50;
  // Keys held longer than this (a stuck key, a key the system reports wrongly) no longer
  // hold the display on.
  static constexpr DWORD kLongestWaitMs = 2000;

  // A press of the hot key, made at `pressedAt` (its message's time), for `window`: true
  // when the display should go off now (the keys are up already). Otherwise the wait
  // starts, or goes on if it had started, or the press belonged to the wait that ended.
  bool Press(HWND window, DWORD pressedAt);
  // The poll timer ticked: true when the wait is over (and its timer stopped).
  bool Poll(HWND window);
  // Stops a wait without acting.
  void Cancel(HWND window);
  bool Waiting() const { return m_waiting; }

 private:
  static bool HotKeysUp();

  bool m_waiting = false;
  DWORD m_startedAt = 0;  // GetTickCount() at the press that started the wait
  bool m_ended = false;   // a wait has ended, at m_endedAt
  DWORD m_endedAt = 0;
};
