// vkskin info FILE
#include "pe_reader.h"
#include "resource_file.h"
#include "schema.h"
#include "skin_text.h"
#include "vkskin.h"

namespace {

// Image resources are the "PNG" string type and the platform's BITMAP type.
const char* ImageTypeName(const PeResourceKey& type) {
  // A resource type is identified either by a name or by a number, and isName tells which of the
  // two fields counts, so each test checks it first. The returned text doubles as the label in the
  // listing; nullptr means the resource is no image.
  if (type.isName && PeNamesEqual(type.name, u"PNG")) return "PNG";
  if (!type.isName && type.id == kPeResourceTypeBitmap) return "BITMAP";
  return nullptr;
}

}  // namespace

// Prints the totals first and then one line per image.
int RunInfo(const std::vector<std::string>& args, VkOutput& io) {
  if (args.size() != 1) {
    VkError(io, "info", "expects one FILE (vkskin info --help)");
    return kVkExitUsage;
  }
  const FixedScreen screen;
  VkLoadedSkin skin;
  if (!VkLoadSkin("info", args[0], screen, skin, io)) return kVkExitFile;

  const std::vector<PeResourceEntry>& resources = skin.file->Resources();
  // Counted in a pass of its own because the total is printed ahead of the list.
  size_t images = 0;
  for (const PeResourceEntry& r : resources) images += ImageTypeName(r.type) ? 1 : 0;

  io.out << "file: " << args[0] << "\n"
         << "resources: " << resources.size() << "\n"
         << "definition: " << SkinToUtf8(skin.file->DefinitionName()) << "\n"
         << "lines read: " << skin.schema->LinesRead() << "\n"
         << "records stored: " << skin.schema->PropertyCount() << "\n"
         << "sections: " << skin.schema->SectionCount() << "\n"
         << "image resources: " << images << "\n";
  for (const PeResourceEntry& r : resources) {
    if (const char* type = ImageTypeName(r.type)) {
      io.out << "  " << type << " " << SkinToUtf8(r.name.name) << " ";
      // An image whose data cannot be read is still counted and listed, with the reason in place
      // of its size, and the command still ends with kVkExitOk.
      if (r.dataError != PeReadError::kNone)
        io.out << "unreadable: " << PeReadErrorText(r.dataError) << "\n";
      else
        io.out << r.data.size << " bytes\n";
    }
  }
  return kVkExitOk;
}
