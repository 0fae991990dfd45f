// The preview program kept running between previews, so that a preview after the first
// pays neither for starting a Windows program under Wine nor for its display. Requests
// and replies are files in a folder that vkskin and the program share:
//   ready     present while the program serves
//   request   written by vkskin (whole, by renaming): UTF-8 lines ID, SKIN, OUT, TITLE,
//             DPIS; ID is vkskin's own, so that a reply is never taken for another's
//   reply     written by the program (whole, by renaming): "ID STATUS" on the first line,
//             then what the preview printed; the request is removed first
// The program ends after a while without requests, removing `ready` before it stops
// looking for them.
#pragma once

#include <string>

// Idle time after which the program ends.
constexpr unsigned kServeIdleSeconds = 300;

// Serves until idle; the exit status.
int ServePreviews(const std::wstring& folder);
