#include "schema.h"

#include <algorithm>
#include <iterator>

#include "skin_text.h"

namespace {

bool IsValueKind(SkinValueType type) {
  return type >= SkinValueType::String && type <= SkinValueType::Position &&
         type != SkinValueType::IntList;
}

std::u16string UpperAscii(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) c = ToUpperAscii(c);
  return out;
}

}  // namespace

// ---- CSkinManagerSchema ------------------------------------------------------------

CSkinManagerSchema::CSkinManagerSchema(std::shared_ptr<SkinSource> source,
                                       const SkinScreen& screen)
    : source_(std::move(source)),
      screen_(&screen),
      globalsClassId_(LookupClassId(u"GLOBALS")),
      windowClassId_(LookupClassId(u"WINDOW")) {}

CSkinManagerSchema::~CSkinManagerSchema() = default;

// "CLASS[.PART][(STATE)]" with spaces removed; letter case was already folded by the reader.
uint32_t CSkinManagerSchema::SectionKey(std::u16string_view section, SectionParse* parse) {
  // Says why the key is 0, for a sink; free when nobody asks.
  const auto fail = [parse](SkinHeaderFault fault) -> uint32_t {
    if (parse) parse->fault = fault;
    return 0;
  };
  if (section.find(u':') != section.npos) return fail(SkinHeaderFault::kColon);

  // Section texts are short; a fixed buffer keeps this free of allocation. A longer text
  // cannot name anything: the longest class.part(state) is well below the limit.
  char16_t buffer[128];
  size_t n = 0;
  for (char16_t c : section) {
    if (c == u' ') continue;
    if (n == std::size(buffer)) return fail(SkinHeaderFault::kUnknownClass);
    buffer[n++] = c;
  }
  std::u16string_view text(buffer, n);

  std::u16string_view state;
  const size_t open = text.find(u'(');
  if (open != text.npos) {
    // The state runs to the text's last character, which is dropped whatever it is. When
    // "(" is itself the last character there is no state text at all.
    if (open + 1 < text.size() - 1) state = text.substr(open + 1, text.size() - 1 - (open + 1));
    text = text.substr(0, open);
  }

  std::u16string_view className = text, partName;
  const size_t dot = text.find(u'.');
  if (dot != text.npos) {
    className = text.substr(0, dot);
    partName = text.substr(dot + 1);
  }
  if (parse) {
    parse->className.assign(className);
    parse->partName.assign(partName);
    parse->stateName.assign(state);
  }

  int partId = 0, stateId = 0;
  const int classId = LookupClassId(className);
  if (!partName.empty()) {
    partId = LookupPartId(className, partName);
    if (partId == 0)
      return fail(classId == 0 ? SkinHeaderFault::kUnknownClass : SkinHeaderFault::kUnknownPart);
  }
  if (!state.empty()) {
    stateId = LookupStateId(partName.empty() ? className : partName, state);
    if (stateId == 0)
      return fail(classId == 0 ? SkinHeaderFault::kUnknownClass : SkinHeaderFault::kUnknownState);
  }
  if (classId == 0) return fail(SkinHeaderFault::kUnknownClass);
  return SkinPropertyKey(classId, partId, stateId, 0);
}

SkinStatus CSkinManagerSchema::ReadProperties(SkinDefinitionSink* sink) {
  properties_.Clear();
  // Accessors may hold records of an earlier read; their lookups, and what was derived
  // from them with the images it points at, start over before the source is told the
  // new text's alpha rule (which moves its image generation when the rule changes).
  for (auto& entry : classes_) entry.second->ClearPropertyCache();
  linesRead_ = 0;
  // Every read starts from the defaults: an earlier text's alpha rule must not linger.
  premultiplyAlpha_ = true;
  uint32_t sectionKey = 0;

  std::u16string line;
  SkinLineReport report;
  SectionParse sectionParse;
  while (source_ && source_->ReadLine(line)) {
    ++linesRead_;
    char16_t* b = &line[0];
    char16_t* e = b + line.size();
    while (b != e && IsSkinSpace(*b)) ++b;

    // One pass cuts the comment and upper-cases what stays (ASCII letters only). A ";"
    // as the first character leaves nothing, which the empty check skips.
    for (char16_t* p = b; p != e; ++p) {
      const char16_t c = *p;
      if (c == u';') {
        e = p;
        break;
      }
      if (c >= u'a' && c <= u'z') *p = char16_t(c - (u'a' - u'A'));
    }
    if (b == e) continue;

    if (sink) {
      report = SkinLineReport();
      report.number = linesRead_;
      report.line = line;
      report.content = std::u16string_view(b, size_t(e - b));
    }

    if (*b == u'[') {
      // The text between the first and the last character, whatever the last one is.
      const size_t length = size_t(e - b);
      const std::u16string_view text =
          length > 2 ? std::u16string_view(b + 1, length - 2) : std::u16string_view();
      if (!sink) {
        sectionKey = SectionKey(text);
        continue;
      }
      sectionParse = SectionParse();
      sectionKey = SectionKey(text, &sectionParse);
      report.outcome = SkinLineOutcome::kHeader;
      report.key = sectionKey;
      // A wrong last character is the header's first fault: it is dropped as if it were
      // the bracket, so whatever the text then names is not what the author wrote.
      report.headerFault = e[-1] != u']' ? SkinHeaderFault::kTrailingText : sectionParse.fault;
      report.className = sectionParse.className;
      report.partName = sectionParse.partName;
      report.stateName = sectionParse.stateName;
      sink->OnLine(report);
      continue;
    }
    if (sectionKey == 0) {
      if (sink) {
        report.outcome = SkinLineOutcome::kNoSection;
        sink->OnLine(report);
      }
      continue;
    }

    char16_t* eq = std::find(b, e, u'=');
    if (eq == e || eq == b) {
      if (sink) {
        report.outcome = SkinLineOutcome::kMissingEquals;
        sink->OnLine(report);
      }
      continue;
    }

    char16_t* nameEnd = eq;
    while (nameEnd != b && IsSkinSpace(nameEnd[-1])) --nameEnd;
    const std::u16string_view name(b, size_t(nameEnd - b));
    SkinValueType type = SkinValueType::None;
    const int propertyId = LookupPropertyId(name, &type);
    if (propertyId == 0 || type == SkinValueType::None) {
      if (sink) {
        report.outcome = SkinLineOutcome::kUnknownProperty;
        report.name = name;
        sink->OnLine(report);
      }
      continue;
    }

    const std::u16string_view value =
        TrimSkinSpace(std::u16string_view(eq + 1, size_t(e - (eq + 1))));
    const uint32_t key = sectionKey + uint32_t(propertyId);
    if (sink) {
      report.key = key;
      report.name = name;
      report.value = value;
      report.propertyId = propertyId;
      report.kind = type;
      const CSkinManagerSchemaProperty* old = properties_.Find(key);
      report.replaced = old && old->type != SkinValueType::None;
    }

    if (!IsValueKind(type)) {
      // An IntList line stores nothing but still removes what the key held.
      if (CSkinManagerSchemaProperty* old = properties_.Find(key)) old->Reset();
      if (sink) {
        report.outcome = SkinLineOutcome::kIntList;
        sink->OnLine(report);
      }
      continue;
    }
    CSkinManagerSchemaProperty& record = properties_.FindOrInsert(key);
    ParsePropertyValueInto(name, type, value, *screen_, record, sink ? &report.use : nullptr);
    record.propertyId = propertyId;
    if (sink) {
      report.outcome = SkinLineOutcome::kStored;
      sink->OnLine(report);
    }
  }

  // Alpha rule: ALPHALEVEL 255 for Documentation (falling back to Globals) means the
  // skin's 32-bit images are already premultiplied.
  int32_t alphaLevel = 0;
  if (GetIntProperty(LookupClassId(u"DOCUMENTATION"), 0, 0, kSkinPropAlphaLevel, alphaLevel) ==
          kSkinOk &&
      alphaLevel == 255) {
    premultiplyAlpha_ = false;
  }
  // The rule is decided here only; the source that decodes the images keeps to it.
  if (source_) source_->SetPremultiplyAlpha(premultiplyAlpha_);
  return kSkinOk;
}

const CSkinManagerSchemaProperty* CSkinManagerSchema::FindProperty(int classId, int partId,
                                                                   int stateId,
                                                                   int propertyId) const {
  const CSkinManagerSchemaProperty* r = nullptr;
  if (stateId != 0 && (r = FindKey(SkinPropertyKey(classId, partId, stateId, propertyId))))
    return r;
  if ((r = FindKey(SkinPropertyKey(classId, partId, 0, propertyId)))) return r;
  if (partId != 0 && (r = FindKey(SkinPropertyKey(classId, 0, 0, propertyId)))) return r;
  return FindKey(SkinPropertyKey(globalsClassId_, 0, 0, propertyId));
}

namespace {

// Shared shape of the typed getters: absent, wrong kind, or the record.
template <class Write>
SkinStatus GetTyped(const CSkinManagerSchemaProperty* r, SkinValueType type, Write write) {
  if (!r) return kSkinAbsent;
  if (r->type != type) return kSkinWrongKind;
  write(*r);
  return kSkinOk;
}

}  // namespace

SkinStatus CSkinManagerSchema::GetIntProperty(int classId, int partId, int stateId,
                                              int propertyId, int32_t& value) const {
  return GetTyped(FindProperty(classId, partId, stateId, propertyId), SkinValueType::Int,
                  [&](const CSkinManagerSchemaProperty& r) { value = r.Int(); });
}

SkinStatus CSkinManagerSchema::GetBoolProperty(int classId, int partId, int stateId,
                                               int propertyId, bool& value) const {
  return GetTyped(FindProperty(classId, partId, stateId, propertyId), SkinValueType::Bool,
                  [&](const CSkinManagerSchemaProperty& r) { value = r.Bool(); });
}

SkinStatus CSkinManagerSchema::GetColorProperty(int classId, int partId, int stateId,
                                                int propertyId, SkinColor& value) const {
  return GetTyped(FindProperty(classId, partId, stateId, propertyId), SkinValueType::Color,
                  [&](const CSkinManagerSchemaProperty& r) {
                    value = ApplyColorFilters(r.Color());
                  });
}

SkinStatus CSkinManagerSchema::GetFontProperty(int classId, int partId, int stateId,
                                               int propertyId, SkinLogFont& value) const {
  return GetTyped(FindProperty(classId, partId, stateId, propertyId), SkinValueType::Font,
                  [&](const CSkinManagerSchemaProperty& r) {
                    value = r.font ? *r.font : SkinLogFont{};
                  });
}

CSkinManagerClass* CSkinManagerSchema::GetClass(std::u16string_view className) {
  std::u16string upper = UpperAscii(className);
  auto it = classes_.find(upper);
  if (it != classes_.end()) return it->second.get();
  const int classId = LookupClassId(upper);
  if (classId == 0) return nullptr;
  auto accessor = std::make_unique<CSkinManagerClass>(*this, upper, classId);
  CSkinManagerClass* result = accessor.get();
  classes_.emplace(std::move(upper), std::move(accessor));
  return result;
}

size_t CSkinManagerSchema::PropertyCount() const {
  size_t count = 0;
  properties_.ForEach([&](uint32_t, const CSkinManagerSchemaProperty& r) {
    if (r.type != SkinValueType::None) ++count;
  });
  return count;
}

size_t CSkinManagerSchema::SectionCount() const {
  std::vector<uint32_t> sections;
  properties_.ForEach([&](uint32_t key, const CSkinManagerSchemaProperty& r) {
    if (r.type != SkinValueType::None) sections.push_back(key & ~uint32_t(16383));
  });
  std::sort(sections.begin(), sections.end());
  return size_t(std::unique(sections.begin(), sections.end()) - sections.begin());
}

std::vector<std::pair<uint32_t, const CSkinManagerSchemaProperty*>>
CSkinManagerSchema::SortedProperties() const {
  std::vector<std::pair<uint32_t, const CSkinManagerSchemaProperty*>> out;
  properties_.ForEach([&](uint32_t key, const CSkinManagerSchemaProperty& r) {
    if (r.type != SkinValueType::None) out.emplace_back(key, &r);
  });
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// ---- CSkinManagerClass -------------------------------------------------------------

CSkinManagerClass::CSkinManagerClass(CSkinManagerSchema& schema, std::u16string className,
                                     int classId)
    : schema_(&schema), className_(std::move(className)), classId_(classId) {}

const CSkinManagerSchemaProperty* CSkinManagerClass::Lookup(int partId, int stateId,
                                                            int propertyId,
                                                            SkinValueType type) {
  ++lookups_;
  const uint32_t key = SkinCacheKey(partId, stateId, propertyId);
  if (const CSkinManagerSchemaProperty* const* entry = cache_.Find(key)) {
    // The kind is checked on every hit: an entry made by one getter must not hand its
    // record to a getter of another kind.
    const CSkinManagerSchemaProperty* r = *entry;
    return (r && r->type == type) ? r : nullptr;
  }
  const CSkinManagerSchemaProperty* r = schema_->FindProperty(classId_, partId, stateId, propertyId);
  if (!r) {
    cache_.FindOrInsert(key) = nullptr;  // absent mark
    return nullptr;
  }
  if (r->type != type) return nullptr;  // wrong kind: default, nothing cached
  cache_.FindOrInsert(key) = r;
  return r;
}

SkinRect CSkinManagerClass::GetRect(int partId, int stateId, int propertyId, int32_t left,
                                    int32_t top, int32_t right, int32_t bottom) {
  const CSkinManagerSchemaProperty* r = Lookup(partId, stateId, propertyId, SkinValueType::Rect);
  return r ? r->Rect() : SkinRect{left, top, right, bottom};
}

int32_t CSkinManagerClass::GetInt(int partId, int stateId, int propertyId,
                                  int32_t defaultValue) {
  const CSkinManagerSchemaProperty* r = Lookup(partId, stateId, propertyId, SkinValueType::Int);
  return r ? r->Int() : defaultValue;
}

bool CSkinManagerClass::GetBool(int partId, int stateId, int propertyId, bool defaultValue) {
  const CSkinManagerSchemaProperty* r = Lookup(partId, stateId, propertyId, SkinValueType::Bool);
  return r ? r->Bool() : defaultValue;
}

SkinColor CSkinManagerClass::GetColor(int partId, int stateId, int propertyId,
                                      SkinColor defaultValue) {
  const CSkinManagerSchemaProperty* r = Lookup(partId, stateId, propertyId, SkinValueType::Color);
  return r ? schema_->ApplyColorFilters(r->Color()) : defaultValue;
}

int32_t CSkinManagerClass::GetEnum(int partId, int stateId, int propertyId,
                                   int32_t defaultValue) {
  const CSkinManagerSchemaProperty* r = Lookup(partId, stateId, propertyId, SkinValueType::Enum);
  return r ? r->Enum() : defaultValue;
}

SkinPoint CSkinManagerClass::GetPosition(int partId, int stateId, int propertyId, int32_t x,
                                         int32_t y) {
  const CSkinManagerSchemaProperty* r =
      Lookup(partId, stateId, propertyId, SkinValueType::Position);
  return r ? r->Position() : SkinPoint{x, y};
}

std::u16string CSkinManagerClass::GetString(int partId, int stateId, int propertyId,
                                            std::u16string_view defaultValue) {
  const CSkinManagerSchemaProperty* r =
      Lookup(partId, stateId, propertyId, SkinValueType::String);
  return r ? r->Text() : std::u16string(defaultValue);
}

CSkinImage* CSkinManagerClass::GetImage(std::u16string_view name) {
  SkinSource* source = schema_->Source();
  // An empty name names no resource; asking the container for it would only fail.
  if (!source || name.empty()) return nullptr;
  // The source keeps the image for as long as the pointer may be used.
  return source->LoadImage(name).get();
}

SkinClassDerived* CSkinManagerClass::Derived() {
  if (derived_ && derivedGeneration_ != SourceImageGeneration()) derived_.reset();
  return derived_.get();
}

void CSkinManagerClass::SetDerived(std::unique_ptr<SkinClassDerived> derived) {
  derived_ = std::move(derived);
  derivedGeneration_ = SourceImageGeneration();
}

uint64_t CSkinManagerClass::SourceImageGeneration() const {
  const SkinSource* source = schema_->Source();
  return source ? source->ImageGeneration() : 0;
}

