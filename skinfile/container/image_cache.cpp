/*
 * Keeps images and failures in two maps; the current alpha rule picks the one read and written.
 */
#include "image_cache.h"

const SkinImageCache::Entry* SkinImageCache::Find(const std::u16string& key) const {
  const Entries& entries = Current();
  const auto it = entries.find(key);
  return it != entries.end() ? &it->second : nullptr;
}

void SkinImageCache::Keep(std::u16string key, std::shared_ptr<CSkinImage> image, SkinError failure) {
  Entry entry;
  // Tested before the move below empties `image`.
  entry.failure = image ? SkinError::kNone : failure;
  entry.image = std::move(image);
  Current().insert_or_assign(std::move(key), std::move(entry));
}

void SkinImageCache::SetPremultiplyAlpha(bool premultiply) {
  // An unchanged rule leaves the generation alone, so pointers already derived stay in use.
  if (premultiply == premultiply_) return;
  premultiply_ = premultiply;
  ++generation_;
}

void SkinImageCache::Clear() {
  for (Entries& entries : entries_) entries.clear();
  ++generation_;
}
