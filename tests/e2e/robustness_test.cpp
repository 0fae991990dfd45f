// Many hot-key presses and minimise/restore cycles in a row leave the real program
// responsive, with as many handles, GDI objects and windows as before (beyond the GDI
// objects that the system keeps for any window with a region over such cycles).
//
// Under Wine GetGuiResources and GetProcessHandleCount answer 0 whatever the program
// holds, so a comparison of them could never fail; the counts come from elsewhere: the
// handles from the system's handle list, the GDI objects from Wine's log (each creation
// and deletion logs the process's running count) and the windows by enumeration.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "resource.h"
#include "wine_desktop.h"

namespace {

constexpr char kDisplayOffReachedDefault[] = "WM_SYSCOMMAND f170 2";

// The system's list of open handles (SystemHandleInformation), counted for one process.
struct SystemHandleEntry {
  ULONG ownerPid;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};
struct SystemHandleList {
  ULONG count;
  SystemHandleEntry entries[1];
};
typedef LONG(NTAPI* NtQuerySystemInformationFn)(ULONG, PVOID, ULONG, PULONG);

long HandleCount(DWORD pid) {
  auto query = reinterpret_cast<NtQuerySystemInformationFn>(
      reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  std::vector<BYTE> buffer(1 << 16);
  for (;;) {
    ULONG needed = 0;
    const LONG status = query(16, buffer.data(), ULONG(buffer.size()), &needed);
    if (status == LONG(0xC0000004)) {  // STATUS_INFO_LENGTH_MISMATCH
      buffer.resize(std::max<size_t>(buffer.size() * 2, needed));
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
  long count = 0;
  for (ULONG i = 0; i < list->count; ++i)
    if (list->entries[i].ownerPid == pid) ++count;
  return count;
}

// The process's live GDI objects as Wine last logged them ("... 123/65536"), or -1.
long GdiObjectCount(const WineDesktop& desktop, DWORD pid) {
  long count = -1;
  for (const std::string& line : desktop.LogLines(0, pid)) {
    if (line.find("alloc_gdi_handle") == std::string::npos && line.find("free_gdi_handle") == std::string::npos) continue;
    const size_t slash = line.rfind('/');
    const size_t space = line.rfind(' ', slash);
    if (slash == std::string::npos || space == std::string::npos) continue;
    count = std::atol(line.substr(space + 1, slash - space - 1).c_str());
  }
  return count;
}

struct WindowTally {
  DWORD pid;
  long windows;
};

BOOL CALLBACK CountChild(HWND, LPARAM param) {
  ++reinterpret_cast<WindowTally*>(param)->windows;
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
  auto* tally = reinterpret_cast<WindowTally*>(param);
  if (ProcessOf(window) != tally->pid) return TRUE;
  ++tally->windows;
  ::EnumChildWindows(window, &CountChild, param);
  return TRUE;
}

// The process's windows, top-level and child.
long WindowCount(DWORD pid) {
  WindowTally tally{pid, 0};
  ::EnumWindows(&CountTopLevel, reinterpret_cast<LPARAM>(&tally));
  return tally.windows;
}

struct Resources {
  long handles, gdiObjects, windows;
};

Resources Measure(const WineDesktop& desktop, DWORD pid, HWND main) {
  // Let painting and the shell's replies settle first.
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  ::Sleep(500);
  ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  return Resources{HandleCount(pid), GdiObjectCount(desktop, pid), WindowCount(pid)};
}

void MinimiseAndRestore(HWND main) {
  ::SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ::SendMessageW(main, WM_TRAY_NOTIFY, IDR_MAINFRAME, WM_LBUTTONDOWN);
}

constexpr int kMinimiseCycles = 200;

// The GDI objects that the system itself keeps over the minimise cycles for a bare window
// with a window region, hidden and brought back as the program's is; -1 when it could not
// be measured. Wine 10 keeps one region each time such a window is shown again; Wine 8 and
// Windows keep none.
long SystemsOwnGdiGrowth() {
  WineDesktop desktop("vk-robust-reference");
  if (desktop.StartCopy(VK_OUTLINE_REFERENCE_PATH).empty()) return -1;
  const HWND window = desktop.WaitForWindow(L"Outline reference", {}, 120000);
  if (window == nullptr) return -1;
  const DWORD pid = ProcessOf(window);
  MinimiseAndRestore(window);
  const long before = Measure(desktop, pid, window).gdiObjects;
  for (int i = 0; i < kMinimiseCycles; ++i) MinimiseAndRestore(window);
  const long after = Measure(desktop, pid, window).gdiObjects;
  return before < 0 || after < 0 ? -1 : after - before;
}

TEST(Robustness, ThousandHotKeysAndTwoHundredMinimiseCyclesLeakNothing) {
  const long systemsOwn = SystemsOwnGdiGrowth();
  ASSERT_GE(systemsOwn, 0) << "the reference window's GDI objects are measured";

  WineDesktop desktop("vk-robust");
  HWND main = desktop.StartMainWindow();
  ASSERT_NE(nullptr, main);
  const DWORD pid = ProcessOf(main);
  const ATOM atom = ::GlobalFindAtomW(L"Velkaris_HOTKEY");
  ASSERT_NE(0, atom);
  const LPARAM keys = MAKELPARAM(MOD_ALT | MOD_CONTROL | MOD_SHIFT, VK_F10);

  // One of each first, so that what is made once on first use is already there.
  ASSERT_EQ(1, ::SendMessageW(main, WM_HOTKEY, atom, keys));
  MinimiseAndRestore(main);
  const Resources before = Measure(desktop, pid, main);
  ASSERT_GT(before.handles, 0) << "the handle list is readable";
  ASSERT_GT(before.gdiObjects, 0) << "Wine logs the GDI objects";
  ASSERT_GT(before.windows, 0) << "the windows are found";
  const size_t displayOffBefore = desktop.CountInLog(0, pid, kDisplayOffReachedDefault);

  int answered = 0;
  for (int i = 0; i < 1000; ++i) {
    DWORD_PTR result = 0;
    if (::SendMessageTimeoutW(main, WM_HOTKEY, atom, keys, SMTO_ABORTIFHUNG, 5000, &result) && result == 1) ++answered;
  }
  EXPECT_EQ(1000, answered);
  for (int i = 0; i < kMinimiseCycles; ++i) MinimiseAndRestore(main);
  EXPECT_TRUE(::IsWindowVisible(main) && !::IsIconic(main));

  // A few presses of the real keys at the end: the program still answers them. Each
  // waits for the display off of the one before: a press that arrives while the program
  // still waits for the keys of the last one to be released belongs to that one.
  ASSERT_TRUE(desktop.FocusDesktop());
  for (size_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(PressKeys("ctrl+alt+shift+F10"));
    EXPECT_TRUE(desktop.WaitForLog(0, pid, kDisplayOffReachedDefault, displayOffBefore + 1000 + i)) << "press " << i;
  }

  const Resources after = Measure(desktop, pid, main);
  std::printf("handles %ld -> %ld, GDI objects %ld -> %ld (the system's own for a bare window: %ld), windows %ld -> %ld\n",
              before.handles, after.handles, before.gdiObjects, after.gdiObjects, systemsOwn, before.windows,
              after.windows);
  EXPECT_EQ(before.handles, after.handles);
  EXPECT_LE(after.gdiObjects - before.gdiObjects, systemsOwn) << "more GDI objects than the system keeps itself";
  EXPECT_EQ(before.windows, after.windows);
  DWORD_PTR answer = 0;
  EXPECT_TRUE(::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer)) << "still responsive";
}

}  // namespace
