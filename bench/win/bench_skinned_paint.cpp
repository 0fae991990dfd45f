// One full repaint of the skinned main dialog, frame and controls included, into an
// off-screen bitmap (WM_PRINT with the frame, background, client and children), timed
// over many rounds: the median, beside the same repaint in the system's look. It also
// checks that the skin's images are decoded once, not per paint. It runs at 96 and at
// 192 DPI: the skinned dialog is drawn at each through the drawing DPI override, the
// system look at the screen's DPI (run it in a prefix whose LogPixels is 192 to set both
// at 192).
//
//   bench_skinned_paint.exe [path\to\vk.style]   (default: the build's app\vk.style)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "resource.h"
#include "background.h"
#include "schema.h"
#include "skin_manager.h"
#include "skin_parts.h"
#include "skinned_button.h"
#include "skinned_dialog.h"
#include "window_dpi.h"
#include "window_painter.h"

namespace {

constexpr int kRounds = 2000;

INT_PTR CALLBACK QuietDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

constexpr LPARAM kFullRepaint = PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN;

// Median time of one WM_PRINT of the window into a bitmap of its size, in microseconds.
double MedianRepaint(HWND hwnd, LPARAM flags = kFullRepaint, int rounds = kRounds) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  for (int i = 0; i < 50; ++i) ::SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);  // warm up
  std::vector<double> times;
  times.reserve(size_t(rounds));
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ::SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);
    ::GdiFlush();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
  return times[size_t(rounds / 2)];
}

// Median time of one repaint of the shown window on the screen, as when it is uncovered:
// frame, background and every control through their own paint messages, in microseconds.
// Unlike Wine's WM_PRINT this draws the same in both looks.
double MedianRedraw(HWND hwnd, int rounds = kRounds / 4) {
  ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  constexpr UINT kWhole = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;
  for (int i = 0; i < 20; ++i) ::RedrawWindow(hwnd, nullptr, nullptr, kWhole);
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ::RedrawWindow(hwnd, nullptr, nullptr, kWhole);
    ::GdiFlush();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  ::ShowWindow(hwnd, SW_HIDE);
  std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
  return times[size_t(rounds / 2)];
}

// The repaint in parts: the frame alone, the client background alone, the children.
void PrintRepaintParts(const char* look, HWND hwnd) {
  std::printf("%s, WM_PRINT parts: frame %.1f us, background %.1f us, background and children %.1f us\n", look,
              MedianRepaint(hwnd, PRF_NONCLIENT, 500), MedianRepaint(hwnd, PRF_ERASEBKGND | PRF_CLIENT, 500),
              MedianRepaint(hwnd, PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN, 500));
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

// The whole measurement with the skinned dialog drawn at `dpi`; false when the skin's
// images were decoded again.
bool MeasureAt(const std::wstring& path, int dpi) {
  const ScopedDrawingDpi drawingDpi(dpi);
  std::printf("---- skinned drawing at %d DPI (the screen's: %d) ----\n", dpi, ScreenDpi());
  CSkinManager* manager = GetSkinManager();
  if (!manager->LoadSkinFile(path.c_str(), nullptr)) {
    std::fwprintf(stderr, L"cannot load the skin %ls\n", path.c_str());
    return false;
  }
  HWND skinned = MakeMainDialog();
  if (skinned == nullptr) return false;

  // The images the main dialog's drawing uses, before and after the rounds: the same
  // objects, so none was decoded again.
  const char16_t* names[] = {u"images\\caption.png", u"images\\push_button.png", u"images\\close_button.png"};
  std::vector<const void*> before;
  for (const char16_t* n : names) {
    CSkinManagerClass* cls = manager->GetSkinClass(n[7] == u'p' ? L"BUTTON" : L"WINDOW");
    before.push_back(cls ? cls->GetImage(n) : nullptr);
  }
  const double skinnedMedian = MedianRepaint(skinned);
  const double skinnedRedraw = MedianRedraw(skinned);
  {
    // Where the time goes: the pieces of the repaint one by one.
    auto* dialog = dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(skinned));
    FramePaint f;
    f.layout = dialog->Layout();
    f.dpi = dpi;
    f.text = L"Velkaris";
    PaintBuffer& buffer = manager->Buffer();
    PushButtonPaint b;
    b.size = SIZE{ScaleToDpi(140, dpi), ScaleToDpi(50, dpi)};
    b.dpi = dpi;
    b.text = L"Button";
    b.place.parent = skinned;
    b.place.parentSize = SIZE{200, 200};
    std::printf("pieces: frame layout %.1f us, frame %.1f us, one push button %.1f us\n",
                Median([&] { (void)dialog->Layout(); }), Median([&] { PaintFrame(*manager, buffer, f); }),
                Median([&] { PaintPushButton(*manager, buffer, b); }));
    // The steps every control's drawing takes.
    HWND first = ::GetDlgItem(skinned, IDC_MONITOR_OFF);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(first, WM_GETFONT, 0, 0));
    wchar_t label[64] = {};
    ::GetWindowTextW(first, label, 64);
    RECT r{};
    ::GetClientRect(first, &r);
    HDC screen = ::GetDC(nullptr);
    HDC target = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 400);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = ::SelectObject(target, bitmap);
    buffer.Begin(r.right, r.bottom);
    const double begin = Median([&] { buffer.Begin(r.right, r.bottom); });
    const double copy = Median([&] { buffer.CopyTo(target, 0, 0); });
    auto drawText = [&](const wchar_t* s) {
      HDC dc = buffer.Dc();
      HGDIOBJ old = ::SelectObject(dc, font);
      ::SetBkMode(dc, TRANSPARENT);
      RECT box = r;
      ::DrawTextW(dc, s, -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
      ::SelectObject(dc, old);
    };
    const double text = Median([&] { drawText(label); });
    const double plainText = Median([&] { drawText(L"Monitor off (&M)"); });
    const double background = Median([&] {
      DrawThemeBackground(buffer.Surface(), *manager->ButtonClass(), SkinParts().pushButton, 0,
                          SkinRect{0, 0, r.right, r.bottom}, dpi);
    });
    const double print = Median([&] { ::SendMessageW(first, WM_PRINT, reinterpret_cast<WPARAM>(target), PRF_CLIENT); });
    auto* button = dynamic_cast<SkinnedButton*>(SkinnedWindow::FromHandle(first));
    const double paintInto = Median([&] { button->PaintInto(target); });
    POINT offset{};
    RECT box{};
    std::printf("calls: WM_NULL %.1f, WM_GETFONT %.1f, GetClientRect %.1f, MapWindowPoints %.1f, GetWindowLongPtr "
                "%.1f, IsWindowEnabled %.1f, IsWindowVisible %.1f, GetWindow %.1f, GetWindowRect %.1f, GetParent %.1f, "
                "SaveDC+RestoreDC %.1f, GetFocus %.1f, PaintInto %.1f us\n",
                Median([&] { ::SendMessageW(first, WM_NULL, 0, 0); }),
                Median([&] { ::SendMessageW(first, WM_GETFONT, 0, 0); }), Median([&] { ::GetClientRect(first, &box); }),
                Median([&] { ::MapWindowPoints(first, skinned, &offset, 1); }),
                Median([&] { ::GetWindowLongPtrW(first, GWL_STYLE); }), Median([&] { ::IsWindowEnabled(first); }),
                Median([&] { ::IsWindowVisible(first); }), Median([&] { ::GetWindow(first, GW_HWNDNEXT); }),
                Median([&] { ::GetWindowRect(first, &box); }),
                Median([&] { ::GetParent(first); }), Median([&] { ::RestoreDC(target, ::SaveDC(target)); }),
                Median([&] { ::GetFocus(); }), paintInto);
    ::SelectObject(target, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(target);
    std::printf("one push button %ldx%ld: buffer begin %.1f us, copy to a DC %.1f us, its label %.1f us (ASCII "
                "label %.1f us), its image %.1f us, WM_PRINT of it %.1f us\n",
                r.right, r.bottom, begin, copy, text, plainText, background, print);
  }
  PrintRepaintParts("skinned", skinned);
  bool decodedOnce = true;
  for (size_t i = 0; i < std::size(names); ++i) {
    CSkinManagerClass* cls = manager->GetSkinClass(names[i][7] == u'p' ? L"BUTTON" : L"WINDOW");
    decodedOnce = decodedOnce && before[i] != nullptr && cls->GetImage(names[i]) == before[i];
  }
  ::DestroyWindow(skinned);

  manager->LoadSkinFile(L"", nullptr);  // the system's look
  HWND plain = MakeMainDialog();
  const double plainMedian = plain ? MedianRepaint(plain) : 0;
  const double plainRedraw = plain ? MedianRedraw(plain) : 0;
  if (plain) PrintRepaintParts("system look", plain);
  if (plain) ::DestroyWindow(plain);

  std::printf("skinned main dialog, full repaint (frame, background, 5 controls): median %.1f us over %d rounds\n",
              skinnedMedian, kRounds);
  std::printf("system look, same repaint through the platform:                 median %.1f us\n", plainMedian);
  if (plainMedian > 0) std::printf("ratio skinned / system: %.2f\n", skinnedMedian / plainMedian);
  std::printf("on screen, whole repaint of the shown dialog: skinned median %.1f us, system look median %.1f us\n",
              skinnedRedraw, plainRedraw);
  if (plainRedraw > 0) std::printf("ratio on screen skinned / system: %.2f\n", skinnedRedraw / plainRedraw);
  std::printf("images decoded once per skin: %s\n", decodedOnce ? "yes" : "NO");
  // Wine's WM_PRINT leaves out the frame and the children (see the system look's parts
  // above), so under Wine the ratio sets a whole repaint against a background alone.
  std::printf("goal: under 250 us: %s\n", skinnedMedian < 250 ? "met" : "MISSED");
  return decodedOnce;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring path = argc > 1 ? argv[1] : L"";
  if (path.empty()) {
    for (const char* c = VK_BINARY_DIR "/app/vk.style"; *c; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
    path = L"Z:" + path;
  }
  bool decodedOnce = true;
  for (int dpi : {96, 192}) decodedOnce = MeasureAt(path, dpi) && decodedOnce;
  return decodedOnce ? 0 : 1;
}
