// The skin's frame of a dialog with a caption: what it shows (icon, caption text, the
// close button's state, active or not), where its parts lie for the window's size and
// styles, its drawing, and the non-client messages that size, hit-test and draw it.
// Dragging, the caption buttons' commands, the system menu and the keyboard keep the
// system's behaviour: the frame only draws and tells the system what lies where.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "caption_button_input.h"
#include "frame_layout.h"
#include "paint_cache.h"
#include "window_shape.h"

class CSkinManager;
class SkinnedWindow;

class DialogFrame final : public CaptionButtonHost {
 public:
  DialogFrame(const SkinnedWindow& window, CSkinManager& manager);

  // Whether the frame is the skin's (a skin in force and a caption).
  bool Drawn() const;
  // The frame as it stands now.
  FrameLayout Layout() const;
  const CaptionButtonTracker& Tracker() const { return buttons_.Tracker(); }

  // The non-client messages, while the frame is drawn. A value: the message was handled
  // and that is its result; none: the window's own processing follows.
  std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // The window's own processing of `msg` changed what the frame shows (its text, icon or
  // system menu): read it again and draw.
  void AfterChange(UINT msg);
  // A window just made was sized for the system's caption: grow it by the difference so
  // that the client area keeps the size it was made for.
  void FitCreatedWindow();
  // The skin changed: keep the client area's size under the new caption.
  void OnSkinChanged(bool skinNow);
  // The window's size at `newDpi` (WM_GETDPISCALEDSIZE): its client area scaled from
  // the DPI it was laid out at, with the skin's frame at the new DPI. False when the
  // frame is not the skin's.
  bool SizeAtDpi(int newDpi, SIZE* size) const;
  // The window moved to a monitor of another DPI (WM_DPICHANGED), after the window's own
  // processing; `clientBefore` is its client area before the message. The client area
  // becomes what it is when the window is made at the new DPI (the one it had, scaled
  // from the DPI it was laid out at), the skin's frame at the new DPI around it, at the
  // top left corner the system suggests; the frame is drawn at once.
  void OnDpiChanged(const RECT& suggested, SIZE clientBefore);

  // The window became active or inactive (after its own processing of WM_NCACTIVATE):
  // draw the caption so.
  void OnActivate(bool active);

  // Gives the window the outline of the skin's frame at its size and DPI as its region,
  // or takes the region away: when the frame is not the skin's, its images leave no
  // corner out, or the window is maximised or minimised. Done when the size, the DPI or
  // the skin changes; the same outline is not set twice.
  void UpdateShape();
  // The outline in force as the window's region; null when the window has none.
  const ShapeRuns* Shape() const { return shape_.get(); }

  // Draws the whole frame into `windowDc` (window coordinates), the client area left out.
  void PaintInto(HDC windowDc);

  // CaptionButtonHost
  HWND Window() const override;
  CaptionButton ButtonAtScreen(POINT screen) const override;
  bool ButtonEnabled(CaptionButton b) const override;
  void RepaintFrame() override;

 private:
  // What the frame shows, kept from the messages that change it: asking the window for
  // each of these on every drawing costs more than the drawing itself.
  void EnsureKnown();
  void RefreshIcon();
  void RefreshText();
  void RefreshCloseEnabled();
  const FrameMetrics& Metrics() const;
  int Dpi() const;
  // Sizes the window so that its client area keeps its size under the frame in force
  // (the skin's, or the system's when `skinFrame` is false), its centre where it is.
  void FitFrameToClient(bool skinFrame);

  // What the frame's pixels depend on under one skin.
  struct Look {
    LONG width = 0, height = 0;
    int dpi = 0;
    DWORD style = 0, exStyle = 0;
    bool active = false;
    std::wstring text;
    HICON icon = nullptr;
    int buttonStates[kCaptionButtonCount] = {};
    bool operator==(const Look& other) const;
  };

  const SkinnedWindow& window_;
  CSkinManager& manager_;
  CaptionButtonInput buttons_{*this};
  bool active_ = true;
  bool known_ = false;  // icon, text and close state read once
  HICON icon_ = nullptr;
  std::wstring text_;
  bool closeEnabled_ = true;
  // The frame's sizes for the style and skin they were computed for.
  mutable FrameMetrics metrics_;
  mutable DWORD metricsStyle_ = 0, metricsExStyle_ = 0;
  mutable int metricsDpi_ = 0;
  mutable uint32_t metricsGeneration_ = 0;
  mutable bool metricsValid_ = false;
  // The DPI the window was last sized for (made, or moved to); 0 until then.
  int layoutDpi_ = 0;
  PaintCache<Look> cache_;
  std::shared_ptr<const ShapeRuns> shape_;  // the region set from it; null: none
};
