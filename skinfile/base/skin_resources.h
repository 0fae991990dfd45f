// Read access to the resources of a skin container, as the image decoders need it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A view of bytes owned by someone else (the container's file image).
struct SkinBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  explicit operator bool() const { return data != nullptr; }
};

class SkinResources {
 public:
  virtual ~SkinResources() = default;
  // The data of resource `name` under the string type `type` (say "PNG"), first language
  // entry; names and types match without regard to letter case. Empty when absent.
  virtual SkinBytes FindByTypeName(std::u16string_view type, std::u16string_view name) const = 0;
  // The same under a numbered type (say 2, the platform's BITMAP type).
  virtual SkinBytes FindByTypeId(uint16_t type, std::u16string_view name) const = 0;
};
