// The skin container: a PE module file whose resources hold the skin definition text and
// the skin's images. It selects the definition through the "THEMES_INI" resource, hands
// the definition out line by line and finds image resources by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "image_cache.h"
#include "pe_reader.h"
#include "skin_error.h"
#include "skin_resources.h"
#include "skin_types.h"

// Largest skin file Open reads into memory; larger files are refused as unreadable.
constexpr uint64_t kMaxSkinFileBytes = 256u << 20;

// Text resources (THEMES_INI and the definition) are read up to this many bytes; what
// lies beyond is ignored as if the resource ended there, so a line cut by the bound is
// not handed out (it has no carriage return). The house skin's definition is 7 KiB;
// the bound keeps a hostile file from costing more than a few milliseconds of parsing.
constexpr size_t kMaxTextResourceBytes = 4u << 20;

// The image budget of one opened skin: what LoadImage may spend on decoding in total.
// Each image (SkinImageKey: every spelling of one resource) is decoded once per Open and
// charged, before it decodes, ImageLoadCost: the resource's bytes plus 4 bytes for each
// pixel its header declares. Every class that names it then shares that one image. A
// decode that would take the total past the budget is refused, and so is every one
// after it until the next Open. A failed decode is charged too, once. This way a hostile
// file that points thousands of resources at large, highly compressed images costs at
// most this much decoding and memory per load.
constexpr uint64_t kMaxSkinImageBytes = 256u << 20;

// Why the last Open did not make a definition text ready.
enum class SkinOpenStatus {
  kOk,
  kEmptyPath,
  kUnreadable,       // missing, unreadable, or larger than kMaxSkinFileBytes
  kNotModule,        // not a readable PE module; ModuleError() says what is wrong
  kNoThemesIni,      // no "TEXTFILE" resource "THEMES_INI"
  kNoFileSection,    // no "[File." in THEMES_INI, or no "]" after it
  kNoDefinition,     // no "TEXTFILE" resource under the selected definition name
};

// Every "." and "\" becomes "_": how definition and image names turn into resource names.
std::u16string NormaliseResourceName(std::u16string_view name);
// The one spelling of an image name under which the engine keeps what it knows of that
// image (SkinImageCache: its decoded image or why it failed): normalised and in upper
// case, since resource names match without regard to case. "a.png", "A_PNG" and
// "a\\Png" are one image.
std::u16string SkinImageKey(std::u16string_view name);

// The definition name that THEMES_INI's text selects: the units between the first
// "[File." and the next "]", followed by "_ini"; empty when there is no such section.
// `bytes` is the resource as stored (UTF-16LE, an odd last byte ignored). `markerUnit`,
// when given, receives the unit at which that "[File." starts.
std::u16string SelectDefinitionName(SkinBytes themesIni, size_t* markerUnit = nullptr);

// Held through std::shared_ptr: each schema made from it keeps it alive. It is the one
// cache of the skin's decoded images (SkinImageCache): they live until it is opened
// again, closed or destroyed, or given another image loader.
class CSkinManagerResourceFile : public SkinSource,
                                 public SkinResources,
                                 public std::enable_shared_from_this<CSkinManagerResourceFile> {
 public:
  // Decodes the image resource under a normalised name.
  using ImageLoader =
      std::function<std::unique_ptr<CSkinImage>(const SkinResources&, std::u16string_view name)>;

  CSkinManagerResourceFile();
  ~CSkinManagerResourceFile() override;
  CSkinManagerResourceFile(const CSkinManagerResourceFile&) = delete;
  CSkinManagerResourceFile& operator=(const CSkinManagerResourceFile&) = delete;

  // Closes what was open (destroying its decoded images), reads the file at `path` as a
  // data-only module and selects the definition text. True when the text is ready to be
  // read. A non-empty `theme` names the definition directly ("Blue" selects Blue_ini)
  // instead of THEMES_INI.
  virtual bool Open(std::u16string_view path, std::u16string_view theme = {});
  // The same over a module image in memory (tests, fuzzing); the path stays empty.
  virtual bool OpenBytes(std::vector<uint8_t> bytes, std::u16string_view theme = {});
  // Releases the module, forgets the definition text and destroys the decoded images:
  // whatever still points at them must have let go (SkinImageCache).
  virtual void Close();

  // The next line of the definition: the units up to a carriage return, which ends it
  // together with a line feed right after it. A last line without carriage return, and
  // anything from a U+0000 unit on, is never handed out.
  bool ReadLine(std::u16string& line) override;
  // The image resource under the normalised `name`, decoded on the first call for it
  // (CSkinImage::LoadFromResource, or the installed loader) and the same image for every
  // later call under any spelling; null when the module is not open, nothing decodes, or
  // the image budget (kMaxSkinImageBytes) is spent. A resource that failed once fails
  // again at once: its bytes cannot change while the module is open, so it is not
  // decoded (nor charged) a second time.
  std::shared_ptr<CSkinImage> LoadImage(std::u16string_view name) override;
  uint64_t ImageGeneration() const override { return images_.Generation(); }


  SkinBytes FindByTypeName(std::u16string_view type, std::u16string_view name) const override;
  SkinBytes FindByTypeId(uint16_t type, std::u16string_view name) const override;

  // Replaces the image decoder LoadImage uses (tests, tools); destroys the images it has
  // and forgets the failures, as opening again does.
  void SetImageLoader(ImageLoader loader) {
    imageLoader_ = std::move(loader);
    images_.Clear();
  }
  // Whether 32-bit images are premultiplied at load: the rule of the definition, which the
  // schema reading it hands over once it is read (set by default). Images decoded under
  // the other rule are no longer handed out, but live on until the next Open.
  void SetPremultiplyAlpha(bool premultiply) override { images_.SetPremultiplyAlpha(premultiply); }
  bool PremultiplyAlpha() const { return images_.PremultiplyAlpha(); }

  // What LoadImage has charged to the image budget since the last Open, and whether the
  // budget is spent (no further image loads until the next Open). Tests set a smaller
  // budget; it is kMaxSkinImageBytes otherwise.
  uint64_t ImageBudgetUsed() const { return imageBudgetUsed_; }
  // Why the last LoadImage that failed did so, and for which name (as asked); kNone
  // when none failed since the last Open.
  struct ImageFailure {
    std::u16string name;
    SkinError error = SkinError::kNone;
  };
  const ImageFailure& LastImageFailure() const { return lastImageFailure_; }
  bool ImageBudgetSpent() const { return imageBudgetSpent_; }
  uint64_t ImageBudget() const { return imageBudget_; }
  void SetImageBudget(uint64_t bytes) { imageBudget_ = bytes; }

  const std::u16string& Path() const { return path_; }
  const std::u16string& DefinitionName() const { return definitionName_; }
  bool IsModuleOpen() const { return moduleOpen_; }
  bool HasText() const { return hasText_; }
  // Whether the definition text holds something other than white space that ReadLine
  // will never hand out: after the last carriage return, or from a U+0000 unit on.
  bool HasUnreadableText() const;
  SkinOpenStatus Status() const { return status_; }
  PeReadError ModuleError() const { return moduleError_; }
  // One English line saying why the last Open failed ("no TEXTFILE resource NORMAL_INI").
  std::string StatusText() const;
  // All resources of the open module (empty when none is open).
  const std::vector<PeResourceEntry>& Resources() const { return reader_.Entries(); }

 private:
  bool OpenModule(std::u16string_view theme);
  uint16_t UnitAt(size_t index) const;

  std::u16string path_;
  std::u16string definitionName_;
  std::vector<uint8_t> bytes_;  // the whole file; resource views point into it
  PeResourceReader reader_;
  bool moduleOpen_ = false;
  PeReadError moduleError_ = PeReadError::kNone;
  SkinOpenStatus status_ = SkinOpenStatus::kEmptyPath;

  // Definition text, counted in UTF-16 units from text_.data.
  SkinBytes text_;
  bool hasText_ = false;
  size_t cursor_ = 0;
  size_t textEnd_ = 0;

  ImageLoader imageLoader_;
  uint64_t imageBudget_ = kMaxSkinImageBytes;
  uint64_t imageBudgetUsed_ = 0;
  bool imageBudgetSpent_ = false;
  // What LoadImage decoded since the last Open, and the loads that failed, with the reason.
  SkinImageCache images_;
  ImageFailure lastImageFailure_;
};
