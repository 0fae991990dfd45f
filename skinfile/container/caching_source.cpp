/*
 * Looks images up by key and, on a miss, decodes from the name as given.
 */
#include "caching_source.h"

#include "resource_file.h"  // SkinImageKey

std::shared_ptr<CSkinImage> CachingSkinSource::LoadImage(std::u16string_view name) {
  std::u16string key = SkinImageKey(name);
  if (const SkinImageCache::Entry* known = images_.Find(key)) return known->image;
  std::shared_ptr<CSkinImage> image = DecodeImage(name);
  // `image` is copied in, not moved, since it is returned next.
  images_.Keep(std::move(key), image, SkinError::kNoSuchResource);
  return image;
}
