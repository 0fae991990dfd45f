// How a static text control of a given style lays out its text: the one mapping from
// static styles to DrawText flags, for the skinned static and the link control alike.
#pragma once

#include <windows.h>

// DrawText flags for a static of `style` (SS_*), with `uiState` the control's
// WM_QUERYUISTATE answer (keyboard cues hidden: prefixes drawn without underline).
//  - SS_LEFT, SS_CENTER, SS_RIGHT: tabs expanded, words wrapped, aligned as named;
//  - SS_LEFTNOWORDWRAP: tabs expanded, lines break only where the text breaks them;
//  - SS_SIMPLE: one line, as written;
//  - SS_CENTERIMAGE: one line, centred vertically;
//  - SS_NOPREFIX and the three ellipsis styles as their DT_ namesakes.
UINT StaticTextFormat(DWORD style, LRESULT uiState = 0);
