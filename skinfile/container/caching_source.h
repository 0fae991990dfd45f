// A skin source whose images are made elsewhere (tests, benchmarks, fuzzing) and kept as
// the container keeps its own: one image per resource (SkinImageKey), shared by every
// class that names it, a failed load answered at once the next time, and every image
// alive as long as the source (SkinImageCache says what may point at them).
#pragma once

#include <memory>
#include <string_view>

#include "image_cache.h"
#include "skin_types.h"

class CachingSkinSource : public SkinSource {
 public:
  // The kept image or failure of the resource; asks DecodeImage on the first request for
  // it under the current alpha rule.
  std::shared_ptr<CSkinImage> LoadImage(std::u16string_view name) override;
  void SetPremultiplyAlpha(bool premultiply) override { images_.SetPremultiplyAlpha(premultiply); }
  uint64_t ImageGeneration() const override { return images_.Generation(); }

 protected:
  // Makes the image `name` (as the definition writes it), or null when there is none.
  // Asked again for a resource only under another alpha rule.
  virtual std::shared_ptr<CSkinImage> DecodeImage(std::u16string_view name) = 0;

 private:
  SkinImageCache images_;
};
