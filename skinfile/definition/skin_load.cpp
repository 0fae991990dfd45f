#include "skin_load.h"

std::shared_ptr<CSkinManagerSchema> ReadSkinDefinition(const std::shared_ptr<CSkinManagerResourceFile>& file,
                                                       const SkinScreen& screen, SkinDefinitionSink* sink,
                                                       std::shared_ptr<SkinSource> lines) {
  if (!file) return nullptr;
  if (!lines) lines = file;
  auto schema = std::make_shared<CSkinManagerSchema>(std::move(lines), screen);
  schema->ReadProperties(sink);
  // Images decode with the definition's alpha rule, so the container learns it before
  // the first image is asked for.
  file->SetPremultiplyAlpha(schema->PremultiplyAlpha());
  return schema;
}
