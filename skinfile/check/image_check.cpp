#include "image_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "background.h"
#include "bitmap_decoder.h"
#include "byte_view.h"
#include "pe_reader.h"
#include "png_decoder.h"
#include "skin_error.h"
#include "resource_file.h"
#include "schema.h"
#include "skin_image.h"
#include "skin_text.h"

namespace {

constexpr uint16_t kBitmapType = 2;  // the platform's BITMAP resource type

// The size a PNG's header declares. IHDR must be the first chunk: after the signature,
// its length and its type, width and height stand big-endian at 16 and 20.
struct PngHeader {
  bool readable = false;
  uint32_t width = 0, height = 0;
};

PngHeader ReadPngHeader(SkinBytes b) {
  static constexpr uint8_t kIhdr[4] = {'I', 'H', 'D', 'R'};
  const SkinByteView view(b);
  PngHeader header;
  header.readable = view.Sub(12, 4).StartsWith(kIhdr, 4) && view.U32BigEndian(16, header.width) &&
                    view.U32BigEndian(20, header.height);
  return header;
}

std::string Size(int64_t w, int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

// "384 MiB" from a whole MiB on, with a tenth when it is not whole ("256.1 MiB", rounded
// up, so that an amount past a limit never reads as the limit); "1234 bytes" below.
std::string Amount(uint64_t bytes) {
  if (bytes < (1u << 20)) return std::to_string(bytes) + " bytes";
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  const uint64_t tenths = (bytes * 10 + (1u << 20) - 1) >> 20;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

// "the last 2 rows are" / "the last column is"
std::string LastLines(int64_t n, bool columns) {
  const char* what = columns ? (n == 1 ? "column" : "columns") : (n == 1 ? "row" : "rows");
  return "the last " + (n == 1 ? std::string() : std::to_string(n) + " ") + what + (n == 1 ? " is" : " are");
}

// What the check needs of one image, kept per normalised name: its size and the facts of
// its alpha, not its pixels. The image is decoded by the container, as the engine decodes
// it, and charged to the skin's image budget there: the check decodes no more than a
// load may, and keeps only what the container keeps of a loaded skin.
struct Inspected {
  bool present = false;  // a PNG resource with the mark, or a BITMAP resource
  bool png = false;
  bool decoded = false;
  bool overBudget = false;  // not decoded: the image budget was spent before it
  std::string reason;       // why it did not decode
  int32_t width = 0, height = 0;
  SkinImageSource source;    // the decoder's facts
  bool alphaImage = false;   // drawn by alpha blending
  size_t pixels = 0;
  size_t transparentPixels = 0;  // pixels of alpha 0, for an image kept opaque
};

Inspected Inspect(CSkinManagerResourceFile& file, std::u16string_view name, bool premultiply) {
  Inspected in;
  const SkinBytes png = file.FindByTypeName(u"PNG", name);
  const SkinBytes dib = file.FindByTypeId(kBitmapType, name);
  in.png = StartsWithPngMark(png);
  // A PNG resource without the mark is passed over for the BITMAP of the same name; alone
  // it is present but cannot be decoded.
  in.present = png || dib;
  if (!in.present) return in;
  const std::shared_ptr<CSkinImage> image = file.LoadImage(name);
  if (!image) {
    in.overBudget = file.ImageBudgetSpent() && file.LastImageFailure().error == SkinError::kImageBudgetSpent;
    if (!in.overBudget) in.reason = ImageFailureReason(file, name);
    return in;
  }
  in.decoded = true;
  in.width = image->Width();
  in.height = image->Height();
  in.source = image->Source();
  in.alphaImage = image->IsAlphaImage();
  in.pixels = image->Bitmap().pixels.size();
  // Only an image kept opaque although it has an alpha channel is asked about its
  // transparent pixels; its pixels are as decoded (premultiplying keeps alpha as it is).
  if (in.source.alphaChannel && premultiply && !in.alphaImage)
    for (uint32_t p : image->Bitmap().pixels) in.transparentPixels += (p >> 24) == 0 ? 1 : 0;
  return in;
}

class ImageChecker {
 public:
  ImageChecker(CSkinManagerResourceFile& file, CSkinManagerSchema* schema, std::string definition)
      : file_(file), schema_(schema), definition_(std::move(definition)) {}

  void CheckUse(const SkinImageUse& use);
  // Every part that names a background image draws it at 96 DPI and at each MINDPI it
  // gives, as the drawing resolves the part (the check does not choose on its own).
  void CheckPartsDraw(const std::vector<SkinImageUse>& uses);
  void CheckResources();
  std::vector<SkinFinding> Take() { return std::move(findings_); }

 private:
  Inspected& Get(const std::u16string& resourceName) {
    auto it = cache_.find(resourceName);
    if (it == cache_.end()) {
      const bool premultiply = schema_ ? schema_->PremultiplyAlpha() : true;
      it = cache_.emplace(resourceName, Inspect(file_, resourceName, premultiply)).first;
    }
    return it->second;
  }
  void Add(SkinCheckCode code, std::string resource, size_t line, size_t column, std::string message,
           std::string suggestion = {}) {
    findings_.push_back(MakeSkinFinding(code, std::move(resource), line, column, std::move(message),
                                        std::move(suggestion)));
  }
  // The findings of the image itself, once per image: at its first naming line, or at
  // line 0 under its own name when nobody names it.
  // `shown` names the image in messages: as the definition writes it, or its resource.
  void CheckImageItself(const std::u16string& resourceName, Inspected& in, const std::string& resource,
                        size_t line, size_t column, const std::string& shown);
  // The section keys (property 0) that hold a record, in key order.
  const std::vector<uint32_t>& Sections();
  // IMAGECOUNT against the image's size and the margins against one frame, as the
  // drawing of `part` in `state` of the class reads them; `where` names the section
  // when it is not the naming line's own.
  void CheckFraming(const SkinImageUse& use, const std::string& written, const Inspected& image,
                    CSkinManagerClass& cls, int part, int state, const std::string& where,
                    std::set<std::string>& reported);
  // The image's decoding, charged once per image as the container does, against the
  // skin's image budget.
  void ChargeToBudget(const std::u16string& key, const SkinImageUse& use, const std::string& written);
  // An image chosen by DPI: its MINDPI is given and above those of the files before it.
  void CheckMinDpi(CSkinManagerClass& cls, int part, int state, const SkinImageUse& use, const std::string& written);

  CSkinManagerResourceFile& file_;
  CSkinManagerSchema* schema_;
  std::string definition_;
  std::map<std::u16string, Inspected> cache_;       // upper-case resource name
  std::map<std::u16string, bool> itselfChecked_;    // upper-case resource name
  std::vector<SkinFinding> findings_;
  std::vector<uint32_t> sections_;
  std::set<std::u16string> charged_;  // upper-case resource name
  uint64_t budgetUsed_ = 0;
  bool budgetReported_ = false;
};

void ImageChecker::CheckImageItself(const std::u16string& key, Inspected& in, const std::string& resource,
                                    size_t line, size_t column, const std::string& name) {
  if (itselfChecked_[key]) return;
  itselfChecked_[key] = true;
  if (in.overBudget) return;  // the budget's own finding says why it is not drawn
  if (!in.decoded) {
    Add(SkinCheckCode::kBadImage, resource, line, column,
        "image " + name + " cannot be decoded: " + in.reason + "; the part is not drawn");
    return;
  }
  if (in.source.alphaFlattened) {
    Add(SkinCheckCode::kPngBackgroundFlattensAlpha, resource, line, column,
        "image " + name + " has transparency and a background colour chunk (bKGD): the decoder "
        "composes the image onto that colour, so its transparency is lost",
        "save the PNG without a background colour (bKGD) chunk");
  }
  const bool premultiply = schema_ ? schema_->PremultiplyAlpha() : true;
  if (in.source.alphaChannel && premultiply && !in.alphaImage) {
    if (in.transparentPixels > 0) {
      const bool all = in.transparentPixels == in.pixels;
      Add(SkinCheckCode::kAlphaTreatedAsOpaque, resource, line, column,
          "image " + name + " has transparent pixels, but " +
              (all ? std::string("every pixel is transparent")
                   : std::string("every transparent pixel lies above every opaque one, with none "
                                 "partly transparent")) +
              ": the engine then treats it as opaque and draws the hidden colours",
          all ? "" : "give one pixel below the opaque area an alpha of 0, or one pixel an alpha between 1 and 254");
    }
  }
}

void ImageChecker::CheckUse(const SkinImageUse& use) {
  const std::u16string key = SkinImageKey(use.name);
  const std::string written = SkinToUtf8(use.written.empty() ? use.name : use.written);
  Inspected& in = Get(key);
  if (!in.present) {
    Add(SkinCheckCode::kMissingImage, definition_, use.line, use.column,
        "image '" + written + "' is not in the skin (no PNG or BITMAP resource " + SkinToUtf8(key) +
            "): the part is not drawn");
    return;
  }
  CheckImageItself(key, in, definition_, use.line, use.column, "'" + written + "'");
  ChargeToBudget(key, use, written);
  if (!in.decoded || !schema_) return;

  // The line is checked as every section whose lookup of this property falls back to it
  // reads it: that section's own IMAGECOUNT, layout, sizing and margins cut the image.
  const SkinKeyFields f = DecodeSkinPropertyKey(use.key);
  // The line's own section comes first; a fault that another section only repeats is
  // reported once.
  const CSkinManagerSchemaProperty* line = schema_->FindProperty(f.classId, f.partId, f.stateId, f.propertyId);
  const uint32_t own = use.key & ~uint32_t(kSkinPropertyLimit - 1);
  std::vector<uint32_t> sections = {own};
  for (const uint32_t section : Sections())
    if (section != own) sections.push_back(section);
  std::set<std::string> reported;
  for (const uint32_t section : sections) {
    const SkinKeyFields s = DecodeSkinPropertyKey(section);
    if (schema_->FindProperty(s.classId, s.partId, s.stateId, f.propertyId) != line) continue;
    CSkinManagerClass* cls = schema_->GetClass(SkinFromAscii(SkinClassName(s.classId)));
    if (!cls) continue;
    const std::string where =
        section == own ? std::string() : " (as [" + SkinSectionName(s.classId, s.partId, s.stateId) + "] reads it)";
    CheckFraming(use, written, in, *cls, s.partId, s.stateId, where, reported);
  }
}

void ImageChecker::ChargeToBudget(const std::u16string& key, const SkinImageUse& use, const std::string& written) {
  if (budgetReported_ || !charged_.insert(key).second) return;
  budgetUsed_ += ImageLoadCost(file_, key);
  if (budgetUsed_ <= file_.ImageBudget()) return;
  budgetReported_ = true;
  Add(SkinCheckCode::kImageBudgetExceeded, definition_, use.line, use.column,
      "the images named up to image '" + written + "' take " + Amount(budgetUsed_) +
          " to decode, more than the " + Amount(file_.ImageBudget()) +
          " the engine decodes for one skin: once that is spent, the images not yet decoded are not drawn",
      "make the images smaller, or name fewer different images");
}

const std::vector<uint32_t>& ImageChecker::Sections() {
  if (sections_.empty() && schema_) {
    for (const auto& [key, record] : schema_->SortedProperties()) {
      const uint32_t section = key & ~uint32_t(kSkinPropertyLimit - 1);
      if (sections_.empty() || sections_.back() != section) sections_.push_back(section);
    }
  }
  return sections_;
}

void ImageChecker::CheckFraming(const SkinImageUse& use, const std::string& written, const Inspected& image,
                                CSkinManagerClass& cls, int part, int state, const std::string& where,
                                std::set<std::string>& reported) {
  const SkinPartRecord& record = PartRecord(cls, part, state);
  const SkinFrames frames = record.frames;
  const int32_t w = image.width, h = image.height;
  const int32_t along = frames.horizontal ? w : h;
  const std::string countFault = "count " + std::to_string(frames.count) + (frames.horizontal ? " across" : " down");
  if (along % frames.count != 0 && reported.insert(countFault).second) {
    Add(SkinCheckCode::kImageCountMismatch, definition_, use.line, use.column,
        "image '" + written + "' is " + Size(w, h) + ": its " + (frames.horizontal ? "width" : "height") +
            " is not a multiple of IMAGECOUNT " + std::to_string(frames.count) + " (" +
            (frames.horizontal ? "side by side" : "stacked") + ")" + where + ", so " +
            (along < frames.count ? std::string("its frames are empty and nothing is drawn")
                                  : LastLines(along % frames.count, frames.horizontal) + " never drawn"));
  }

  // The DPI choice is the line's own section's; another section only repeats it.
  if (where.empty() && use.propertyId >= skinprop::kImageFile1 && use.propertyId <= skinprop::kImageFile5)
    CheckMinDpi(cls, part, state, use, written);

  // Margins cut the background image; glyphs, and the images a glyph is chosen from by
  // size, are drawn at their own size.
  const bool background = use.propertyId == skinprop::kImageFile;
  if (!background || record.sizingType == kSizingTrueSize) return;
  const SkinRect m = record.sizingMargins;
  if ((m.left < 0 || m.right < 0 || m.top < 0 || m.bottom < 0) && reported.insert("negative margin").second) {
    Add(SkinCheckCode::kValueOutOfRange, definition_, use.line, use.column,
        "SIZINGMARGINS (left " + std::to_string(m.left) + ", right " + std::to_string(m.right) + ", top " +
            std::to_string(m.top) + ", bottom " + std::to_string(m.bottom) + ")" + where +
            " has a negative margin: the engine then drops all four and stretches image '" + written + "' whole",
        "margins are widths of 0 or more");
  }
  const SkinRect frame = SkinFrameRect(w, h, frames.count, frames.horizontal, 1);
  const int64_t across = int64_t(m.left) + m.right, down = int64_t(m.top) + m.bottom;
  const std::string marginFault = "margins " + std::to_string(m.left) + " " + std::to_string(m.right) + " " +
                                  std::to_string(m.top) + " " + std::to_string(m.bottom) + " in " +
                                  Size(frame.Width(), frame.Height());
  if ((across > frame.Width() || down > frame.Height()) && reported.insert(marginFault).second) {
    Add(SkinCheckCode::kMarginsExceedFrame, definition_, use.line, use.column,
        "SIZINGMARGINS (left " + std::to_string(m.left) + ", right " + std::to_string(m.right) + ", top " +
            std::to_string(m.top) + ", bottom " + std::to_string(m.bottom) + ")" + where +
            " are larger than one " + Size(frame.Width(), frame.Height()) + " frame of image '" + written + "'");
  }
}

void ImageChecker::CheckMinDpi(CSkinManagerClass& cls, int part, int state, const SkinImageUse& use,
                               const std::string& written) {
  const SkinPartRecord& record = PartRecord(cls, part, state);
  if (record.imageSelect != kImageSelectDpi) return;
  const int n = use.propertyId - skinprop::kImageFile1;  // 0 for IMAGEFILE1
  const std::string file = "IMAGEFILE" + std::to_string(n + 1), minDpi = "MINDPI" + std::to_string(n + 1);
  const int32_t own = record.minDpi[n];
  if (own <= 0) {
    // As the drawing chooses: a file without a positive MINDPI takes part only as the
    // selection rule's choice, IMAGEFILE1, drawn for 96 DPI.
    Add(SkinCheckCode::kMinDpiMissing, definition_, use.line, use.column,
        file + " '" + written + "' has no " + minDpi + (own < 0 ? " above 0" : "") +
            (n == 0 ? ": it is taken as drawn for 96 DPI"
                    : ": only IMAGEFILE1 is chosen without one, so this file is never drawn"),
        "give " + minDpi + " the DPI the image is drawn for");
    return;
  }
  // The drawing takes any positive MINDPI as the DPI the image is drawn for: a MINDPI1 of
  // 1 draws a true-size image 96 times larger at 96 DPI.
  constexpr int32_t kLowestDpi = 48, kHighestDpi = 960;
  if (own < kLowestDpi || own > kHighestDpi) {
    Add(SkinCheckCode::kValueOutOfRange, definition_, use.line, use.column,
        minDpi + " " + std::to_string(own) + " of " + file + " '" + written + "' is outside " +
            std::to_string(kLowestDpi) + " to " + std::to_string(kHighestDpi) +
            ": the image is taken as drawn for " + std::to_string(own) + " DPI and scaled by the window's DPI / " +
            std::to_string(own),
        "give " + minDpi + " the DPI the image is drawn for, from " + std::to_string(kLowestDpi) + " to " +
            std::to_string(kHighestDpi));
  }
  // The files are chosen by the largest MINDPI not above the window's: written in rising
  // order, each of IMAGEFILE1 .. IMAGEFILE5 serves the DPIs from its own to the next one's.
  for (int before = 0; before < n; ++before) {
    if (record.imageFiles[1 + before].empty()) continue;
    const int32_t earlier = record.minDpi[before];
    if (earlier >= own) {
      Add(SkinCheckCode::kMinDpiOrder, definition_, use.line, use.column,
          minDpi + " " + std::to_string(own) + " of " + file + " '" + written + "' is not above MINDPI" +
              std::to_string(before + 1) + " " + std::to_string(earlier) +
              (earlier == own ? ": the earlier file is always chosen over it" : ": the MINDPIs are out of order"),
          "number the files in order of rising MINDPI");
      return;
    }
  }
}

void ImageChecker::CheckPartsDraw(const std::vector<SkinImageUse>& uses) {
  if (!schema_) return;
  // The naming line of each record in force, to report a part at.
  std::map<const CSkinManagerSchemaProperty*, const SkinImageUse*> lineOf;
  for (const SkinImageUse& use : uses) {
    const SkinKeyFields f = DecodeSkinPropertyKey(use.key);
    if (const CSkinManagerSchemaProperty* record = schema_->FindProperty(f.classId, f.partId, f.stateId, f.propertyId))
      lineOf.emplace(record, &use);
  }
  std::set<std::string> reported;
  for (const uint32_t section : Sections()) {
    const SkinKeyFields s = DecodeSkinPropertyKey(section);
    if (s.classId == schema_->GlobalsClassId()) continue;
    CSkinManagerClass* cls = schema_->GetClass(SkinFromAscii(SkinClassName(s.classId)));
    if (!cls) continue;
    auto useOf = [&](int propertyId) -> const SkinImageUse* {
      const auto it = lineOf.find(schema_->FindProperty(s.classId, s.partId, s.stateId, propertyId));
      return it == lineOf.end() ? nullptr : it->second;
    };
    // Only parts that name a background image, or images to choose it from.
    const SkinImageUse* named = useOf(skinprop::kImageFile);
    for (int n = 0; n < 5 && !named; ++n) named = useOf(skinprop::kImageFile1 + n);
    if (!named) continue;
    std::set<int32_t> dpis = {kSkinBaseDpi};
    const SkinPartRecord& record = PartRecord(*cls, s.partId, s.stateId);
    if (record.imageSelect == kImageSelectDpi) {
      for (int n = 0; n < 5; ++n) {
        const int32_t minDpi = record.minDpi[n];
        if (minDpi > 0 && useOf(skinprop::kImageFile1 + n)) dpis.insert(minDpi);
      }
    }
    const std::string sectionName = SkinSectionName(s.classId, s.partId, s.stateId);
    for (const int32_t dpi : dpis) {
      const SkinPartImage& r = ResolvePartImage(*cls, s.partId, s.stateId, dpi);
      std::string why;
      const SkinImageUse* at = named;
      if (r.undrawn == SkinUndrawn::kNoImageNamed) {
        why = "no image is chosen for it: " + std::string(SkinPropertyName(r.propertyId)) + " is empty" +
              (r.propertyId == skinprop::kImageFile ? " and no MINDPI is at or below " + std::to_string(dpi) : "");
      } else if (r.undrawn == SkinUndrawn::kMarginsExceedFrame) {
        if (const SkinImageUse* chosen = useOf(r.propertyId)) at = chosen;
        why = "SIZINGMARGINS top " + std::to_string(r.sourceMargins.top) + " and bottom " +
              std::to_string(r.sourceMargins.bottom) + " in the pixels of image '" +
              SkinToUtf8(at->written.empty() ? at->name : at->written) + "' (drawn for " +
              std::to_string(r.designDpi) + " DPI) are taller than its " + Size(r.frame.Width(), r.frame.Height()) +
              " frame";
      } else {
        continue;
      }
      if (!reported.insert(std::to_string(at->line) + " " + std::to_string(dpi) + " " + why).second) continue;
      Add(SkinCheckCode::kPartNotDrawn, definition_, at->line, at->column,
          "[" + sectionName + "] draws nothing at " + std::to_string(dpi) + " DPI: " + why,
          r.undrawn == SkinUndrawn::kNoImageNamed ? "name an ImageFile (or ImageFile1) for 96 DPI"
                                                  : "make the image larger or the margins smaller");
    }
  }
}

void ImageChecker::CheckResources() {
  for (const PeResourceEntry& r : file_.Resources()) {
    const bool png = r.type.isName && PeNamesEqual(r.type.name, u"PNG");
    const bool bitmap = !r.type.isName && r.type.id == kBitmapType;
    if ((!png && !bitmap) || !r.name.isName) continue;
    const std::u16string key = PeUpcase(r.name.name);
    const std::string resource = SkinToUtf8(r.name.name);
    if (!itselfChecked_.count(key)) {
      Inspected& in = Get(key);
      if (in.present) CheckImageItself(key, in, resource, 0, 1, resource);
      if (schema_)
        Add(SkinCheckCode::kUnusedImage, resource, 0, 1,
            "image resource " + resource + " is named by no property of the definition");
    }
  }
}

}  // namespace

std::string ImageFailureReason(const CSkinManagerResourceFile& file, std::u16string_view name) {
  const SkinBytes png = file.FindByTypeName(u"PNG", name);
  if (StartsWithPngMark(png)) {
    if (png.size < kMinPngBytes) return "PNG data of " + std::to_string(png.size) + " bytes is too short";
    if (!SkinByteView(png).StartsWith(kPngSignature, sizeof kPngSignature))
      return "the PNG signature is damaged (a file sent through a text conversion?)";
    const PngHeader header = ReadPngHeader(png);
    if (!header.readable) return "the PNG has no readable header chunk (IHDR)";
    if (!ImageSizeAllowed(header.width, header.height))
      return "the PNG is " + Size(header.width, header.height) + ": each side must be 1 to " +
             std::to_string(kMaxImageSide) + " pixels";
    return "libpng refused the PNG data (damaged or cut short)";
  }
  const SkinBytes dib = file.FindByTypeId(kBitmapType, name);
  if (!dib) return png ? "the PNG resource does not start with the PNG mark" : "no PNG or BITMAP resource";
  // The bitmap decoder says why it refuses the data.
  DecodedDib decoded;
  SkinError why = SkinError::kNone;
  if (DecodeDibResource(dib, decoded, &why)) return {};
  std::string reason = std::string("BITMAP: ") + SkinErrorText(why);
  const SkinByteView view(dib);
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  int32_t height = 0;
  if (why == SkinError::kImageUnsupported && view.U16(14, bitCount) && view.U32(16, compression) &&
      view.I32(8, height)) {
    // The header fields the decoder judged, so the author sees which one it is.
    reason += " (" + std::to_string(bitCount) + " bits per pixel, compression " + std::to_string(compression) +
              ", height " + std::to_string(height) +
              "; rows stored top row first, compression and bit fields are not supported)";
  }
  return reason;
}

std::vector<SkinFinding> CheckSkinImages(CSkinManagerResourceFile& file, CSkinManagerSchema* schema,
                                         const std::string& definition,
                                         const std::vector<SkinImageUse>& uses) {
  ImageChecker checker(file, schema, definition);
  for (const SkinImageUse& use : uses) checker.CheckUse(use);
  checker.CheckPartsDraw(uses);
  checker.CheckResources();
  return checker.Take();
}
