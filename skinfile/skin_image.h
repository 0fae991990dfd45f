// A decoded skin image: 32-bit pixels, blue, green, red, alpha in memory, top row first.
#pragma once

#include <cstdint>
#include <vector>

class CSkinImage {
 public:
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const uint32_t* Pixels() const { return pixels_.data(); }
  uint32_t* Pixels() { return pixels_.data(); }

 protected:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};
