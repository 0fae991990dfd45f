// The one cache of a skin source's decoded images: one entry per resource (SkinImageKey,
// so every spelling of a name shares it), the loads that failed included, so that every
// class naming an image is handed the one decoded image and a failure is answered at once
// the next time. The container keeps one, and so does every source built on
// CachingSkinSource.
//
// Lifetime: an image lives here until Clear, which its source calls when it is opened
// again, closed or destroyed (or given another decoder). Class accessors, part
// resolutions and draws hold plain CSkinImage pointers into it, so they are dropped
// before then: the skin manager releases the schema before it opens another skin, and a
// class accessor drops what it derived when the source's Generation has moved, before it
// would read a pointer of an earlier one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "skin_error.h"
#include "skin_image.h"

class SkinImageCache {
 public:
  // What is known of one resource: its image, or why its load failed.
  struct Entry {
    std::shared_ptr<CSkinImage> image;  // null when the load failed
    SkinError failure = SkinError::kNone;
  };

  // The entry of the resource under `key` (SkinImageKey) for the current alpha rule; null
  // when it has not been loaded under that rule.
  const Entry* Find(const std::u16string& key) const;
  // Keeps the loaded image, or, for a null one, the failure with its reason.
  void Keep(std::u16string key, std::shared_ptr<CSkinImage> image, SkinError failure);

  // The alpha rule the images are decoded under (SkinSource::SetPremultiplyAlpha). Each
  // rule has entries of its own: images decoded under one are never handed out under the
  // other, and stay alive until Clear, since what was drawn with them may still point at
  // them. A change moves the generation.
  void SetPremultiplyAlpha(bool premultiply);
  bool PremultiplyAlpha() const { return premultiply_; }

  // Destroys every image and forgets every failure, of both rules; moves the generation.
  void Clear();
  // Moves whenever an image handed out before may be destroyed or is no longer the answer
  // for its name; what keeps pointers to images drops them when it has moved.
  uint64_t Generation() const { return generation_; }

 private:
  using Entries = std::unordered_map<std::u16string, Entry>;
  Entries& Current() { return entries_[premultiply_ ? 1 : 0]; }
  const Entries& Current() const { return entries_[premultiply_ ? 1 : 0]; }

  Entries entries_[2];  // by alpha rule: kept as stored, premultiplied
  bool premultiply_ = true;
  uint64_t generation_ = 0;
};
