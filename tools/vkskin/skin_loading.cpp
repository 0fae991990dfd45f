#include <filesystem>

#include "skin_load.h"
#include "vkskin.h"

bool VkLoadSkin(const std::string& command, const std::string& path, const SkinScreen& screen,
                VkLoadedSkin& skin, VkOutput& io) {
  skin.file = std::make_shared<CSkinManagerResourceFile>();
  // The argument is in the platform's narrow encoding; the path converts from it.
  if (!skin.file->Open(std::filesystem::path(path).u16string())) {
    VkError(io, command, path + ": " + skin.file->StatusText());
    return false;
  }
  skin.schema = ReadSkinDefinition(skin.file, screen);
  return true;
}
