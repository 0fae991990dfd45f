// A tooltip window drawn after the skin's TOOLTIP STANDARD part: its background (an
// image, or a border and fill) over the skin's INFOBK colour, its text in the part's
// text colour (else INFOTEXT) and the skin's status font, its margins the part's content
// margins, every size at the window's DPI. Where the skin has no TOOLTIP STANDARD part
// the tooltip keeps the system's look.
#pragma once

#include "dpi_font.h"
#include "skinned_window.h"

class SkinnedTooltip : public SkinnedWindow {
 public:
  explicit SkinnedTooltip(CSkinManager& manager) : SkinnedWindow(manager) {}

  // Whether the skin in force draws tooltips.
  static bool SkinDrawsTooltips(CSkinManager& manager);
  bool PaintInto(HDC dc) override;

 protected:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnSkinChanged(bool before, bool now) override;

 private:
  // Gives the tooltip the skin's font and margins (so that it sizes itself for them), or
  // its own back.
  void FollowLook();
  // Draws the whole window (border and client) into `dc`, whose origin is the window's
  // top left.
  void PaintWindow(HDC dc);

  DpiFont font_;
  HFONT ownFont_ = nullptr;  // the tooltip's font before ours
  RECT ownMargins_{};
  bool lookApplied_ = false;
};
