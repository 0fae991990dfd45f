// Arbitrary bytes opened as a skin file, loaded as the skin manager loads it: the module
// reader, the theme selection, the definition read line by line into a schema, and
// every image the module holds decoded under the schema's premultiply flag.
#include <memory>
#include <vector>

#include "skin_image.h"
#include "skin_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto container = std::make_shared<CSkinManagerResourceFile>();
  if (!container->OpenBytes(std::vector<uint8_t>(data, data + size))) return 0;
  const FixedScreen screen(96, 1);
  const std::shared_ptr<CSkinManagerSchema> schema = ReadSkinDefinition(container, screen);
  for (const PeResourceEntry& entry : container->Resources())
    if (entry.name.isName) container->LoadImage(entry.name.name);
  return 0;
}
