// Load-time alpha handling of 32-bit images.
#pragma once

#include "skin_bitmap.h"

// Decides whether a 32-bit image is drawn by alpha blending and, when it is, multiplies
// blue, green and red of every pixel by its alpha (c * a / 255, truncated). Returns that
// decision, the image's alpha flag; when it is false the pixels are left untouched and
// the image is drawn as an opaque one whose alpha bytes are ignored.
//
// The decision walks the pixels in the platform's storage order, bottom row first and
// each row left to right: any alpha strictly between 0 and 255 makes an alpha image, and
// so does an opaque pixel that comes after a fully transparent one in that walk. So an
// image whose transparent pixels all lie above its opaque ones stays opaque.
bool PremultiplyAlpha(SkinBitmap& bitmap);
