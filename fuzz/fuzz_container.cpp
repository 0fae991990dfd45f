// Arbitrary bytes opened as a skin file: the module reader, the theme selection, every
// line of the definition, and every image name the module holds.
#include <vector>

#include "resource_file.h"
#include "skin_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSkinManagerResourceFile container;
  if (!container.OpenBytes(std::vector<uint8_t>(data, data + size))) return 0;
  std::u16string line;
  while (container.ReadLine(line)) {
  }
  for (const PeResourceEntry& entry : container.Resources())
    if (entry.name.isName) container.LoadImage(entry.name.name);
  return 0;
}
