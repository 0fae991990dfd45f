// Takes typed values off the front of a fuzzer's input, then hands out the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The next n bytes as a little-endian number; zeros once the input runs out.
  uint32_t Take(size_t n) {
    uint32_t value = 0;
    for (size_t i = 0; i < n; ++i) value |= uint32_t(TakeByte()) << (8 * i);
    return value;
  }
  int32_t TakeInt(int32_t lo, int32_t hi) { return lo + int32_t(Take(4) % uint32_t(hi - lo + 1)); }
  bool TakeBool() { return TakeByte() & 1; }

  // What is left, as bytes and as UTF-16 little-endian units (an odd byte dropped).
  const uint8_t* Rest() const { return data_; }
  size_t RestSize() const { return size_; }
  std::u16string RestAsUtf16() const {
    std::u16string text(size_ / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data_[2 * i] | (data_[2 * i + 1] << 8));
    return text;
  }

 private:
  uint8_t TakeByte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  const uint8_t* data_;
  size_t size_;
};
