// The drawing of skinned windows: frames, dialog backgrounds, push buttons and static
// texts, into the paint buffer. The skinned window classes gather what a drawing depends
// on and copy the buffer to the screen; the benchmark calls these directly.
#pragma once

#include <windows.h>

#include <string>

#include "control_state.h"
#include "frame_layout.h"

class CSkinManager;
class PaintBuffer;
class SkinSurface;

// The frame's sizes for a window of these styles under the skin in force, at `dpi`: the
// system's frame thickness, the skin's caption height and caption button size.
FrameMetrics SkinFrameMetrics(CSkinManager& manager, DWORD style, DWORD exStyle, int dpi);

struct FramePaint {
  FrameLayout layout;
  int dpi = 96;
  bool active = true;
  std::wstring text;
  HICON icon = nullptr;
  const CaptionButtonTracker* tracker = nullptr;
  bool enabled[kCaptionButtonCount] = {false, true, true, true, true};
};
// Whether the skin draws caption button `b` itself (it names an image for the part).
bool SkinDrawsCaptionButton(CSkinManager& manager, CaptionButton b);

// Draws the whole frame into the buffer, sized to the window (the client area is left
// as it was). The drawings into the buffer answer false when the buffer cannot be made
// for the size, and draw nothing.
bool PaintFrame(CSkinManager& manager, PaintBuffer& buffer, const FramePaint& frame);

// Draws a dialog's client background so that the client's top left lies at `origin` of
// the surface, at `dpi`: the WINDOW DIALOG part when the skin draws one, else the BTNFACE
// colour.
void PaintDialogBackground(CSkinManager& manager, SkinSurface& surface, POINT origin, SIZE client, int dpi);
// Whether the skin gives dialogs an image (or border and fill) background rather than a
// plain colour.
bool SkinDrawsDialogPart(CSkinManager& manager);
// The colours of dialogs: the background colour and the colour of texts on it.
COLORREF DialogBackgroundColor(CSkinManager& manager);
COLORREF DialogTextColor(CSkinManager& manager, bool enabled);

// Where a control lies in its parent, whose background it shows.
struct ChildPlace {
  HWND parent = nullptr;
  POINT offset{};     // the child's top left in the parent's client area
  SIZE parentSize{};  // the parent's client area
};
ChildPlace PlaceOf(HWND child);

struct PushButtonPaint {
  SIZE size{};
  int dpi = 96;
  int state = 0;  // PUSHBUTTON state
  std::wstring text;
  HFONT font = nullptr;
  bool focused = false;     // draw the focus rectangle
  bool hidePrefix = false;  // hide mnemonic underlines
  bool multiline = false;
  ChildPlace place;  // the parent's background shows through the button's image
};
// Whether two drawings would give the same pixels under one skin.
bool operator==(const PushButtonPaint& a, const PushButtonPaint& b);
bool PaintPushButton(CSkinManager& manager, PaintBuffer& buffer, const PushButtonPaint& button);

struct StaticPaint {
  SIZE size{};
  int dpi = 96;
  std::wstring text;
  HFONT font = nullptr;
  UINT format = 0;  // DrawText flags
  HICON icon = nullptr;
  bool centerIcon = false;
  bool enabled = true;
  ChildPlace place;
};
bool operator==(const StaticPaint& a, const StaticPaint& b);
bool PaintStatic(CSkinManager& manager, PaintBuffer& buffer, const StaticPaint& control);

// Draws the part of the parent's background that lies under a child placed at `place`:
// the whole buffer, at `dpi`.
void PaintParentBackground(CSkinManager& manager, PaintBuffer& buffer, const ChildPlace& place, int dpi);
