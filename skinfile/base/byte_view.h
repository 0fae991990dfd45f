// The one way the engine reads bytes that come from outside (skin files, their resources,
// files handed to the packer): a view that checks every access against its length first,
// as `off <= size && n <= size - off`, which cannot wrap. Multi-byte fields are little
// endian, as every format the engine reads stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "skin_resources.h"

class SkinByteView {
 public:
  SkinByteView() = default;
  SkinByteView(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
  explicit SkinByteView(SkinBytes bytes) : SkinByteView(bytes.data, bytes.size) {}
  explicit SkinByteView(const std::vector<uint8_t>& bytes) : SkinByteView(bytes.data(), bytes.size()) {}

  size_t size() const { return size_; }
  const uint8_t* data() const { return data_; }
  // Whether [off, off + n) lies inside the view.
  bool Has(uint64_t off, uint64_t n) const { return off <= size_ && n <= size_ - off; }

  bool U8(uint64_t off, uint8_t& v) const {
    if (!Has(off, 1)) return false;
    v = data_[off];
    return true;
  }
  bool U16(uint64_t off, uint16_t& v) const {
    if (!Has(off, 2)) return false;
    v = uint16_t(data_[off] | (data_[off + 1] << 8));
    return true;
  }
  bool U32(uint64_t off, uint32_t& v) const {
    if (!Has(off, 4)) return false;
    v = uint32_t(data_[off]) | (uint32_t(data_[off + 1]) << 8) | (uint32_t(data_[off + 2]) << 16) |
        (uint32_t(data_[off + 3]) << 24);
    return true;
  }
  // Big-endian, as PNG stores its fields.
  bool U32BigEndian(uint64_t off, uint32_t& v) const {
    if (!Has(off, 4)) return false;
    v = (uint32_t(data_[off]) << 24) | (uint32_t(data_[off + 1]) << 16) | (uint32_t(data_[off + 2]) << 8) |
        uint32_t(data_[off + 3]);
    return true;
  }
  bool I32(uint64_t off, int32_t& v) const {
    uint32_t u = 0;
    if (!U32(off, u)) return false;
    v = int32_t(u);
    return true;
  }
  // The bytes [off, off + n), or an empty view with null data when they are not all here.
  SkinByteView Sub(uint64_t off, uint64_t n) const {
    if (!Has(off, n)) return {};
    return SkinByteView(data_ + off, size_t(n));
  }
  // Whether the view starts with `mark` (n bytes).
  bool StartsWith(const uint8_t* mark, size_t n) const {
    if (!Has(0, n)) return false;
    for (size_t i = 0; i < n; ++i)
      if (data_[i] != mark[i]) return false;
    return true;
  }
  SkinBytes Bytes() const { return SkinBytes{data_, size_}; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
