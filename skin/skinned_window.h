// A window drawn after the skin: the skin framework subclasses it when it is created on
// the thread while a skin is in force, and keeps it until the window is destroyed. While
// no skin is in force the window passes everything to its own processing and looks as
// the system draws it.
#pragma once

#include <windows.h>

#include <optional>

class CSkinManager;

class SkinnedWindow {
 public:
  explicit SkinnedWindow(CSkinManager& manager) : manager_(manager) {}
  virtual ~SkinnedWindow();
  SkinnedWindow(const SkinnedWindow&) = delete;
  SkinnedWindow& operator=(const SkinnedWindow&) = delete;

  // Subclasses the window and registers with the manager. The object then belongs to the
  // window: it is deleted when the window is destroyed. False (object not taken) when the
  // window cannot be subclassed.
  bool Attach(HWND hwnd);
  HWND Hwnd() const { return hwnd_; }

  // The skinned object of a window, or null (also once the window is destroyed).
  static SkinnedWindow* FromHandle(HWND hwnd);
  // Whether our procedure is the window's, with no subclass added after ours: only then
  // may the window be drawn without a message (PaintInto), past nothing.
  bool OnTop() const;

  // Draws the window into `dc` at its client origin without a message, as WM_PRINT with
  // PRF_CLIENT would: false when the window cannot, and the caller sends WM_PRINT.
  virtual bool PaintInto(HDC) { return false; }
  // Whether the window's client background is the skin's dialog background, which shows
  // through its children's images.
  virtual bool ShowsSkinBackground() const { return false; }

  // Message sent to every skinned window when the skin changed: wParam whether a skin was
  // in force before, lParam whether one is now.
  static UINT SkinChangedMessage();
  // Message the manager posts to a skinned top-level window to run the one refresh that
  // a burst of desk-settings news asks for.
  static UINT DeskRefreshMessage();
  // Whether a WM_SETTINGCHANGE, WM_SYSCOLORCHANGE or WM_THEMECHANGED tells of a change
  // of the look: colours, theme, the frame's sizes and fonts, high contrast.
  static bool DeskChangeAltersLook(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  // Every message of the window while it lives; the default passes it on.
  virtual LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) { return Default(msg, wParam, lParam); }
  // The skin changed; the default repaints the window.
  virtual void OnSkinChanged(bool before, bool now);

  // The window's own processing.
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);
  // The window's own processing with the window marked hidden, so that what it draws
  // straight onto the screen (outside WM_PAINT) goes nowhere; the visible mark comes
  // back afterwards. Only for messages whose processing does not hand control to other
  // code that could show things (notifications that open boxes, for example).
  LRESULT DefaultWithoutDrawing(UINT msg, WPARAM wParam, LPARAM lParam);
  // Marks the client area for repainting. Asked while DefaultWithoutDrawing has the
  // visible mark cleared (the button's own processing sends itself BM_SETSTATE, say), it
  // waits until the mark is back: the system drops invalidations of a hidden window.
  void Invalidate();

  // The painting messages of a window that draws its whole client area with PaintInto
  // (WM_PAINT, WM_PRINT, WM_PRINTCLIENT; WM_ERASEBKGND erases nothing): their result, or
  // none for any other message.
  std::optional<LRESULT> PaintMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  // Runs `f` with the window's desk-settings news not counting as such: SetWindowTheme,
  // asked by the skin itself, sends the window WM_THEMECHANGED.
  template <typename F>
  void WithoutDeskNews(F f) {
    const bool before = ignoreDeskNews_;
    ignoreDeskNews_ = true;
    f();
    ignoreDeskNews_ = before;
  }

  // Whether the skin is in force, so that the window draws after it.
  bool Skinned() const;
  CSkinManager& Manager() const { return manager_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  CSkinManager& manager_;
  HWND hwnd_ = nullptr;
  // The window's procedure before ours: its own processing.
  WNDPROC previous_ = nullptr;
  bool drawingHidden_ = false;      // inside DefaultWithoutDrawing, the mark cleared
  bool invalidatePending_ = false;  // Invalidate was asked meanwhile
  bool ignoreDeskNews_ = false;     // inside WithoutDeskNews
};
