// A skinned dialog box (the main dialog, the About box, message boxes): its frame drawn
// from the skin's WINDOW parts when it has a caption, its background in the skin's
// colours, and the colours its controls ask for.
#pragma once

#include "dialog_background.h"
#include "dialog_frame.h"
#include "skinned_window.h"
#include "system_menu_look.h"

class SkinnedDialog : public SkinnedWindow {
 public:
  explicit SkinnedDialog(CSkinManager& manager)
      : SkinnedWindow(manager), frame_(*this, manager), background_(*this, manager), menu_(*this, manager) {}

  // Whether the frame is the skin's (a skin in force and a caption).
  bool DrawsFrame() const { return frame_.Drawn(); }
  // The frame as it stands now.
  FrameLayout Layout() const { return frame_.Layout(); }
  const CaptionButtonTracker& Tracker() const { return frame_.Tracker(); }
  bool ButtonEnabled(CaptionButton b) const { return frame_.ButtonEnabled(b); }

  // Draws the frame, the client background and the children into `dc` as WM_PRINT does
  // with PRF_NONCLIENT, PRF_ERASEBKGND, PRF_CLIENT and PRF_CHILDREN.
  void Print(HDC dc, LPARAM flags);

  bool ShowsSkinBackground() const override { return true; }

 protected:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnSkinChanged(bool before, bool now) override;

 private:
  // Leaves the frame to the skin or gives it back to the system (compositor and visual
  // style) as the frame's drawing requires, for a top-level window.
  void FollowFrameOwner();

  DialogFrame frame_;
  bool frameLeftToSkin_ = false;  // the system's frame drawing is off
  DialogBackground background_;
  SystemMenuLook menu_;  // the system menu, drawn after the skin while open
};
