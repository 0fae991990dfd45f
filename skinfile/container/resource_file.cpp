#include "resource_file.h"

#include <filesystem>
#include <fstream>

#include "byte_view.h"
#include "skin_image.h"
#include "skin_text.h"

namespace {

constexpr std::u16string_view kTextFileType = u"TEXTFILE";
constexpr std::u16string_view kThemesIni = u"THEMES_INI";
constexpr std::u16string_view kFileSectionStart = u"[File.";
constexpr char16_t kByteOrderMark = 0xFEFF;

// A text resource as far as it is read: at most kMaxTextResourceBytes.
SkinBytes BoundText(SkinBytes bytes) {
  if (bytes.size > kMaxTextResourceBytes) bytes.size = kMaxTextResourceBytes;
  return bytes;
}

// The UTF-16LE unit at `index`; 0 (which ends every text) past the end of the bytes.
uint16_t UnitOf(SkinBytes bytes, size_t index) {
  uint16_t unit = 0;
  SkinByteView(bytes).U16(uint64_t(index) * 2, unit);
  return unit;
}

// Reads a whole file; false when it is missing, unreadable or too large.
bool ReadWholeFile(std::u16string_view path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  const std::filesystem::path file{std::u16string(path)};
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxSkinFileBytes) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.resize(size_t(size));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  return size_t(in.gcount()) == bytes.size();
}

}  // namespace

std::u16string NormaliseResourceName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    if (c == u'.' || c == u'\\') c = u'_';
  }
  return out;
}

std::u16string SkinImageKey(std::u16string_view name) { return PeUpcase(NormaliseResourceName(name)); }

std::u16string SelectDefinitionName(SkinBytes themesIni, size_t* markerUnit) {
  if (!themesIni) return {};
  // Whole units only: an odd last byte is not part of the text.
  const size_t units = themesIni.size / 2;
  const size_t marker = kFileSectionStart.size();
  for (size_t start = 0; start + marker <= units; ++start) {
    size_t k = 0;
    while (k < marker && UnitOf(themesIni, start + k) == kFileSectionStart[k]) ++k;
    if (k != marker) continue;
    if (markerUnit) *markerUnit = start;
    // The first "[File." decides, whatever follows it.
    std::u16string name;
    for (size_t i = start + marker; i < units; ++i) {
      const char16_t c = char16_t(UnitOf(themesIni, i));
      if (c == u']') return name + u"_ini";
      name.push_back(c);
    }
    return {};
  }
  return {};
}

CSkinManagerResourceFile::CSkinManagerResourceFile() = default;

CSkinManagerResourceFile::~CSkinManagerResourceFile() { Close(); }

bool CSkinManagerResourceFile::Open(std::u16string_view path, std::u16string_view theme) {
  Close();
  path_ = std::u16string(path);
  definitionName_.clear();
  if (path.empty()) {
    status_ = SkinOpenStatus::kEmptyPath;
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    status_ = SkinOpenStatus::kUnreadable;
    return false;
  }
  bytes_ = std::move(bytes);
  return OpenModule(theme);
}

bool CSkinManagerResourceFile::OpenBytes(std::vector<uint8_t> bytes, std::u16string_view theme) {
  Close();
  path_.clear();
  definitionName_.clear();
  bytes_ = std::move(bytes);
  return OpenModule(theme);
}

bool CSkinManagerResourceFile::OpenModule(std::u16string_view theme) {
  moduleError_ = reader_.Read(bytes_.data(), bytes_.size());
  if (moduleError_ != PeReadError::kNone) {
    bytes_.clear();
    status_ = SkinOpenStatus::kNotModule;
    return false;
  }
  moduleOpen_ = true;

  if (!theme.empty()) {
    definitionName_ = std::u16string(theme) + u"_ini";
  } else {
    const SkinBytes themesIni = BoundText(FindByTypeName(kTextFileType, kThemesIni));
    if (!themesIni) {
      status_ = SkinOpenStatus::kNoThemesIni;
      return false;
    }
    definitionName_ = SelectDefinitionName(themesIni);
  }
  definitionName_ = NormaliseResourceName(definitionName_);
  // An empty name names no resource.
  const SkinBytes text =
      definitionName_.empty() ? SkinBytes{} : FindByTypeName(kTextFileType, definitionName_);
  if (!text) {
    status_ = definitionName_.empty() ? SkinOpenStatus::kNoFileSection : SkinOpenStatus::kNoDefinition;
    return false;
  }

  text_ = BoundText(text);
  textEnd_ = text_.size / 2;
  cursor_ = (textEnd_ > 0 && UnitAt(0) == kByteOrderMark) ? 1 : 0;
  hasText_ = true;
  status_ = SkinOpenStatus::kOk;
  return true;
}

void CSkinManagerResourceFile::Close() {
  moduleOpen_ = false;
  imageBudgetUsed_ = 0;
  imageBudgetSpent_ = false;
  images_.Clear();
  lastImageFailure_ = {};
  hasText_ = false;
  text_ = {};
  cursor_ = textEnd_ = 0;
  reader_.Read(nullptr, 0);
  bytes_.clear();
  bytes_.shrink_to_fit();
}

uint16_t CSkinManagerResourceFile::UnitAt(size_t index) const { return UnitOf(text_, index); }

bool CSkinManagerResourceFile::ReadLine(std::u16string& line) {
  if (!hasText_) return false;
  size_t end = cursor_;
  while (end < textEnd_) {
    const uint16_t unit = UnitAt(end);
    if (unit == u'\r') break;
    if (unit == 0) return false;  // the text stops at U+0000
    ++end;
  }
  if (end >= textEnd_) return false;  // no carriage return: the rest is never handed out

  line.resize(end - cursor_);
  for (size_t i = cursor_; i < end; ++i) line[i - cursor_] = char16_t(UnitAt(i));
  cursor_ = end + 1;
  if (cursor_ < textEnd_ && UnitAt(cursor_) == u'\n') ++cursor_;
  return true;
}

std::shared_ptr<CSkinImage> CSkinManagerResourceFile::LoadImage(std::u16string_view name) {
  if (!moduleOpen_) return nullptr;
  std::u16string key = SkinImageKey(name);
  const SkinImageCache::Entry* known = images_.Find(key);
  if (known && known->image) return known->image;
  if (imageBudgetSpent_) return nullptr;
  if (known) {
    lastImageFailure_ = {std::u16string(name), known->failure};
    return nullptr;
  }
  const std::u16string resourceName = NormaliseResourceName(name);
  // Charged before the work, whether or not the image decodes. The cost is below 2^33
  // (a file of at most 256 MiB, at most 2^24 pixels) and the total stays within the
  // budget, so the sum cannot wrap.
  const uint64_t cost = ImageLoadCost(*this, resourceName);
  if (imageBudgetUsed_ + cost > imageBudget_) {
    imageBudgetSpent_ = true;
    lastImageFailure_ = {std::u16string(name), SkinError::kImageBudgetSpent};
    return nullptr;
  }
  imageBudgetUsed_ += cost;
  std::shared_ptr<CSkinImage> image;
  // An installed loader gives no reason: its failure counts as damaged data.
  SkinError why = SkinError::kImageCorrupt;
  if (imageLoader_) {
    image = imageLoader_(*this, resourceName);
  } else {
    image = std::make_shared<CSkinImage>();
    if (!image->LoadFromResource(*this, resourceName, images_.PremultiplyAlpha(), &why)) image.reset();
  }
  if (!image) {
    // A resource of that name whose data lies outside the file reads as absent; say so.
    if (why == SkinError::kNoSuchResource)
      for (const PeResourceEntry& e : reader_.Entries())
        if (e.dataError != PeReadError::kNone && e.name.isName && PeNamesEqual(e.name.name, resourceName))
          why = SkinError::kResourceOutside;
    lastImageFailure_ = {std::u16string(name), why};
  }
  images_.Keep(std::move(key), image, why);
  return image;
}

SkinBytes CSkinManagerResourceFile::FindByTypeName(std::u16string_view type,
                                                   std::u16string_view name) const {
  if (!moduleOpen_) return {};
  return reader_.Find(PeResourceKey::Name(std::u16string(type)), name);
}

SkinBytes CSkinManagerResourceFile::FindByTypeId(uint16_t type, std::u16string_view name) const {
  if (!moduleOpen_) return {};
  return reader_.Find(PeResourceKey::Id(type), name);
}

std::string CSkinManagerResourceFile::StatusText() const {
  const std::string definition = SkinToUtf8(definitionName_);
  switch (status_) {
    case SkinOpenStatus::kOk: return "ok";
    case SkinOpenStatus::kEmptyPath: return "no file given";
    case SkinOpenStatus::kUnreadable: return "cannot read the file (missing, unreadable or over 256 MiB)";
    case SkinOpenStatus::kNotModule: return PeReadErrorText(moduleError_);
    case SkinOpenStatus::kNoThemesIni: return "no TEXTFILE resource THEMES_INI";
    case SkinOpenStatus::kNoFileSection: return "no [File.NAME] section in THEMES_INI";
    case SkinOpenStatus::kNoDefinition: return "no TEXTFILE resource " + definition;
  }
  return "unknown status";
}

bool CSkinManagerResourceFile::HasUnreadableText() const {
  if (!hasText_) return false;
  // The last line ReadLine can hand out ends at the last carriage return before a U+0000.
  size_t readable = cursor_;
  for (size_t i = cursor_; i < textEnd_; ++i) {
    const uint16_t unit = UnitAt(i);
    if (unit == 0) break;
    if (unit == u'\r') readable = i + 1;
  }
  for (size_t i = readable; i < textEnd_; ++i) {
    if (!IsSkinSpace(char16_t(UnitAt(i))) && UnitAt(i) != 0) return true;
  }
  return false;
}
