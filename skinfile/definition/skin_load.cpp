#include "skin_load.h"

std::shared_ptr<CSkinManagerSchema> CreateSchema(CSkinManagerResourceFile& file, const SkinScreen& screen) {
  std::shared_ptr<CSkinManagerResourceFile> shared = file.weak_from_this().lock();
  if (!shared) return nullptr;
  return std::make_shared<CSkinManagerSchema>(std::move(shared), screen);
}

std::shared_ptr<CSkinManagerSchema> ReadSkinDefinition(const std::shared_ptr<CSkinManagerResourceFile>& file,
                                                       const SkinScreen& screen, SkinDefinitionSink* sink,
                                                       std::shared_ptr<SkinSource> lines) {
  if (!file) return nullptr;
  if (!lines) lines = file;
  // Reading tells the source the definition's alpha rule before the first image is asked
  // for; a source in between may not hand it on, so the container hears it directly.
  const bool direct = lines == file;
  auto schema = std::make_shared<CSkinManagerSchema>(std::move(lines), screen);
  schema->ReadProperties(sink);
  if (!direct) file->SetPremultiplyAlpha(schema->PremultiplyAlpha());
  return schema;
}
