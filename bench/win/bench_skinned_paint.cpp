// One full repaint of the skinned main dialog, frame and controls included, into an
// off-screen bitmap (WM_PRINT with the frame, background, client and children), timed
// over many rounds: the median, beside the same repaint in the system's look. It also
// checks that the skin's images are decoded once, not per paint.
//
//   bench_skinned_paint.exe [path\to\vk.style]   (default: the build's app\vk.style)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "resource.h"
#include "schema.h"
#include "skin_manager.h"
#include "skinned_dialog.h"
#include "window_painter.h"

namespace {

constexpr int kRounds = 2000;

INT_PTR CALLBACK QuietDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Median time of one WM_PRINT of the window into a bitmap of its size, in microseconds.
double MedianRepaint(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  const LPARAM flags = PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN;
  for (int i = 0; i < 50; ++i) ::SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);  // warm up
  std::vector<double> times;
  times.reserve(kRounds);
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ::SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);
    ::GdiFlush();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  std::nth_element(times.begin(), times.begin() + kRounds / 2, times.end());
  return times[kRounds / 2];
}

template <typename F>
double Median(F&& f) {
  for (int i = 0; i < 20; ++i) f();
  std::vector<double> times;
  for (int i = 0; i < 500; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    ::GdiFlush();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + 250, times.end());
  return times[250];
}

HWND MakeMainDialog() {
  HWND hwnd = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MAIN_DIALOG), nullptr,
                                   &QuietDialogProc, 0);
  if (hwnd != nullptr) ::ShowWindow(hwnd, SW_HIDE);
  return hwnd;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring path = argc > 1 ? argv[1] : L"";
  if (path.empty()) {
    for (const char* c = VK_BINARY_DIR "/app/vk.style"; *c; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
    path = L"Z:" + path;
  }
  CSkinManager* manager = GetSkinManager();
  if (!manager->LoadSkinFile(path.c_str(), nullptr)) {
    std::fwprintf(stderr, L"cannot load the skin %ls\n", path.c_str());
    return 1;
  }
  HWND skinned = MakeMainDialog();
  if (skinned == nullptr) return 1;

  // The images the main dialog's drawing uses, before and after the rounds: the same
  // objects, so none was decoded again.
  const char16_t* names[] = {u"images\\caption.png", u"images\\push_button.png", u"images\\close_button.png"};
  std::vector<const void*> before;
  for (const char16_t* n : names) {
    CSkinManagerClass* cls = manager->GetSkinClass(n[7] == u'p' ? L"BUTTON" : L"WINDOW");
    before.push_back(cls ? cls->GetImage(n) : nullptr);
  }
  const double skinnedMedian = MedianRepaint(skinned);
  {
    // Where the time goes: the pieces of the repaint one by one.
    auto* dialog = dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(skinned));
    FramePaint f;
    f.layout = dialog->Layout();
    f.text = L"Velkaris";
    PaintBuffer& buffer = manager->Buffer();
    PushButtonPaint b;
    b.size = SIZE{140, 50};
    b.text = L"Button";
    b.parent = skinned;
    std::printf("pieces: frame layout %.1f us, frame %.1f us, one push button %.1f us\n",
                Median([&] { (void)dialog->Layout(); }), Median([&] { PaintFrame(*manager, buffer, f); }),
                Median([&] { PaintPushButton(*manager, buffer, b); }));
  }
  bool decodedOnce = true;
  for (size_t i = 0; i < std::size(names); ++i) {
    CSkinManagerClass* cls = manager->GetSkinClass(names[i][7] == u'p' ? L"BUTTON" : L"WINDOW");
    decodedOnce = decodedOnce && before[i] != nullptr && cls->GetImage(names[i]) == before[i];
  }
  ::DestroyWindow(skinned);

  manager->LoadSkinFile(L"", nullptr);  // the system's look
  HWND plain = MakeMainDialog();
  const double plainMedian = plain ? MedianRepaint(plain) : 0;
  if (plain) ::DestroyWindow(plain);

  std::printf("skinned main dialog, full repaint (frame, background, 5 controls): median %.1f us over %d rounds\n",
              skinnedMedian, kRounds);
  std::printf("system look, same repaint through the platform:                 median %.1f us\n", plainMedian);
  if (plainMedian > 0) std::printf("ratio skinned / system: %.2f\n", skinnedMedian / plainMedian);
  std::printf("images decoded once per skin: %s\n", decodedOnce ? "yes" : "NO");
  std::printf("goal: under 1000 us: %s\n", skinnedMedian < 1000 ? "met" : "MISSED");
  return decodedOnce ? 0 : 1;
}
