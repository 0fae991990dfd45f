// Decoding of BITMAP image resources: a device-independent bitmap without file header.
#pragma once

#include "skin_bitmap.h"
#include "skin_error.h"
#include "skin_resources.h"

struct DecodedDib {
  SkinBitmap bitmap;
  // The source had 32 bits per pixel; its alpha bytes are kept as stored (straight).
  bool thirtyTwoBit = false;
};

// Layout: a BITMAPINFOHEADER (40 bytes or a larger version), the colour table for 8 bits
// per pixel or fewer, then the rows, bottom row first, each padded to 4 bytes.
// 24- and 32-bit pixels are copied; 1-, 4- and 8-bit pixels go through the colour table
// and 16-bit pixels (5-5-5) are widened, all into opaque pixels (alpha 255).
// Refused (false): a resource shorter than its header, colour table and rows require,
// a height of 0 or below (rows stored top row first are not supported), a compressed or
// bit-field bitmap, another bit count, or a size beyond the limits of skin_bitmap.h.
// `why`, when given, receives the reason of a refusal (truncated, unsupported variant,
// refused size, out of memory).
bool DecodeDibResource(SkinBytes resource, DecodedDib& out, SkinError* why = nullptr);
