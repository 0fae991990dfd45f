// Arbitrary bytes as a "PNG" resource or as a BITMAP resource, decoded, premultiplied
// or not, and drawn once.
#include "fuzz_input.h"
#include "skin_image.h"
#include "skin_resources.h"
#include "surface.h"

namespace {

// Both lookups ignore the name, so the same bytes answer for whatever resource is asked for. png_
// decides which lookup gives them, and the other returns an empty SkinBytes. Type 2 is RT_BITMAP.
class OneResource : public SkinResources {
 public:
  OneResource(bool png, SkinBytes bytes) : png_(png), bytes_(bytes) {}
  SkinBytes FindByTypeName(std::u16string_view type, std::u16string_view) const override {
    return png_ && type == u"PNG" ? bytes_ : SkinBytes{};
  }
  SkinBytes FindByTypeId(uint16_t type, std::u16string_view) const override {
    return !png_ && type == 2 ? bytes_ : SkinBytes{};
  }

 private:
  bool png_;
  SkinBytes bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const bool png = input.TakeBool(), premultiply = input.TakeBool();
  // Built after both flags are taken, since Rest() begins where reading stopped: in 01 00 ..., the
  // first two bytes select PNG without premultiplying and the image starts at the third.
  OneResource resources(png, SkinBytes{input.Rest(), input.RestSize()});
  CSkinImage image;
  if (!image.LoadFromResource(resources, u"IMAGE", premultiply)) return 0;
  SkinSurface target(16, 16);
  image.DrawImage(target, SkinRect{0, 0, 16, 16}, SkinRect{0, 0, image.Width(), image.Height()}, SkinRect{}, kNoColor, 1, false);
  return 0;
}
