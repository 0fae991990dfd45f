// The parsed skin definition: property records addressed by class, part, state and
// property numbers, the fall-back lookup, and the per-class accessors with their caches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "definition_sink.h"
#include "flat_u32_map.h"
#include "property_value.h"
#include "schema_names.h"
#include "skin_image.h"
#include "skin_types.h"

// Property key: ((((state * 64) + part) * 64 + class) * 16384 + property) mod 2^32. With
// the vocabulary's ranges the numbers fall in separate bit fields: property bits 0-13,
// class 14-19, part 20-25, state 26-31. A section's key is the key with property 0.
static_assert(kSkinPropertyLimit == 16384 && kSkinClassLimit == 64 && kSkinPartLimit == 64 &&
                  kSkinStateLimit == 64,
              "the key's bit fields are the vocabulary's limits");
constexpr uint32_t SkinPropertyKey(int classId, int partId, int stateId, int propertyId) {
  return ((((uint32_t(stateId) * 64u) + uint32_t(partId)) * 64u + uint32_t(classId)) * 16384u) +
         uint32_t(propertyId);
}

// Key of a class accessor's property cache: the property key without the class.
constexpr uint32_t SkinCacheKey(int partId, int stateId, int propertyId) {
  return ((uint32_t(stateId) * 64u) + uint32_t(partId)) * 16384u + uint32_t(propertyId);
}

struct SkinKeyFields {
  int classId, partId, stateId, propertyId;
};

constexpr SkinKeyFields DecodeSkinPropertyKey(uint32_t key) {
  return SkinKeyFields{int((key >> 14) & 63u), int((key >> 20) & 63u), int(key >> 26),
                       int(key & 16383u)};
}

class CSkinManagerSchema;

// What a layer above derives from a class's properties (the drawing's part records),
// kept with the class so that it is made once per skin and dropped with it, and dropped
// too whenever the lookups it was made from start over or the images it points at may go
// (the source's image generation has moved).
class SkinClassDerived {
 public:
  virtual ~SkinClassDerived() = default;
};

// System colours, fonts and sizes of the skin, made and refreshed by the metrics code.
class CSkinManagerMetrics;

// Accessor for one class of one schema: the caller's default stands for an absent
// property or one of another kind. Every result is cached by (part, state, property),
// absent ones included; a request with the wrong kind is answered with the default and
// leaves the cache as it was, so a later request with the right kind still finds the record.
class CSkinManagerClass {
 public:
  CSkinManagerClass(CSkinManagerSchema& schema, std::u16string className, int classId);
  CSkinManagerClass(const CSkinManagerClass&) = delete;
  CSkinManagerClass& operator=(const CSkinManagerClass&) = delete;

  const std::u16string& ClassName() const { return className_; }  // upper case
  int ClassId() const { return classId_; }
  CSkinManagerSchema& Schema() const { return *schema_; }

  SkinRect GetRect(int partId, int stateId, int propertyId, int32_t left, int32_t top,
                   int32_t right, int32_t bottom);
  int32_t GetInt(int partId, int stateId, int propertyId, int32_t defaultValue);
  bool GetBool(int partId, int stateId, int propertyId, bool defaultValue);
  // A found colour passes through the schema's colour filters; the default does not.
  SkinColor GetColor(int partId, int stateId, int propertyId, SkinColor defaultValue);
  int32_t GetEnum(int partId, int stateId, int propertyId, int32_t defaultValue);
  SkinPoint GetPosition(int partId, int stateId, int propertyId, int32_t x, int32_t y);
  std::u16string GetString(int partId, int stateId, int propertyId,
                           std::u16string_view defaultValue = {});

  // The record behind the getters: cached lookup, null when absent or of another kind.
  const CSkinManagerSchemaProperty* Lookup(int partId, int stateId, int propertyId,
                                           SkinValueType type);

  // The image of that name from the schema's source, which is the one cache of decoded
  // images: every class, and every spelling of one resource (SkinImageKey), gets the one
  // image, and a failed load is answered at once the next time. The pointer is the
  // source's: valid until its image generation moves (it is opened again, closed or told
  // another alpha rule); what keeps it longer than a draw keeps it in Derived().
  CSkinImage* GetImage(std::u16string_view name);

  // Forgets the cached property lookups (the records they point to are about to go).
  void ClearPropertyCache() {
    cache_.Clear();
    derived_.reset();
  }

  // The derived data kept with the class; null until a layer above sets it, and null
  // again (dropped) once the source's image generation has moved since it was set, so
  // that no image pointer of an earlier generation is read.
  SkinClassDerived* Derived();
  void SetDerived(std::unique_ptr<SkinClassDerived> derived);
  // Entries in the property cache, absent marks included.
  size_t CachedEntries() const { return cache_.Size(); }
  // Property lookups asked of this accessor since it was made, cached or not: what one
  // draw costs in lookups is the difference across it.
  uint64_t LookupCount() const { return lookups_; }

 private:
  uint64_t SourceImageGeneration() const;

  CSkinManagerSchema* schema_;
  std::u16string className_;
  int classId_;
  // Cache key to record; a null record is the absent mark.
  FlatU32Map<const CSkinManagerSchemaProperty*> cache_;
  uint64_t lookups_ = 0;
  std::unique_ptr<SkinClassDerived> derived_;
  uint64_t derivedGeneration_ = 0;  // the source's image generation derived_ was made in
};

class CSkinManagerSchema {
 public:
  // The screen answers the font rule while the definition is read and must outlive the
  // schema. The source is shared with the container that made the schema.
  CSkinManagerSchema(std::shared_ptr<SkinSource> source, const SkinScreen& screen);
  ~CSkinManagerSchema();
  CSkinManagerSchema(const CSkinManagerSchema&) = delete;
  CSkinManagerSchema& operator=(const CSkinManagerSchema&) = delete;

  // Fills the property map from the source's lines; always kSkinOk. Unusable lines are
  // skipped; nothing in the text makes reading fail. A sink hears of every header and
  // property line and what became of it (the program passes none).
  SkinStatus ReadProperties(SkinDefinitionSink* sink = nullptr);

  // The record for (class, part, state, property), falling back to (class, part, 0),
  // (class, 0, 0) and (Globals, 0, 0) in that order; null when none is present.
  const CSkinManagerSchemaProperty* FindProperty(int classId, int partId, int stateId,
                                                 int propertyId) const;

  // kSkinOk with the value written, kSkinAbsent, or kSkinWrongKind when the record has
  // another kind; value is written only on kSkinOk.
  SkinStatus GetIntProperty(int classId, int partId, int stateId, int propertyId,
                            int32_t& value) const;
  SkinStatus GetBoolProperty(int classId, int partId, int stateId, int propertyId,
                             bool& value) const;
  SkinStatus GetColorProperty(int classId, int partId, int stateId, int propertyId,
                              SkinColor& value) const;
  SkinStatus GetFontProperty(int classId, int partId, int stateId, int propertyId,
                             SkinLogFont& value) const;

  // The accessor for a class name (any letter case), made on first request and owned by
  // the schema; null when the name is not a class.
  CSkinManagerClass* GetClass(std::u16string_view className);

  // Cleared by the definition when Documentation (or Globals) ALPHALEVEL is 255; the image
  // loader then keeps 32-bit pixels as stored instead of premultiplying them. Each read
  // tells the source the rule it decided (SkinSource::SetPremultiplyAlpha).
  bool PremultiplyAlpha() const { return premultiplyAlpha_; }
  int GlobalsClassId() const { return globalsClassId_; }
  int WindowClassId() const { return windowClassId_; }

  SkinSource* Source() const { return source_.get(); }
  const SkinScreen& Screen() const { return *screen_; }

  // Colour filters of the skin manager, applied in the order added to every colour the
  // getters find. This system adds none.
  using ColorFilter = std::function<SkinColor(SkinColor)>;
  void AddColorFilter(ColorFilter filter) { colorFilters_.push_back(std::move(filter)); }
  SkinColor ApplyColorFilters(SkinColor color) const {
    for (const ColorFilter& f : colorFilters_) color = f(color);
    return color;
  }

  // The skin's system metrics record. Made and refreshed by the metrics code (after
  // ReadProperties, in the load sequence); the schema only keeps it for its lifetime.
  CSkinManagerMetrics* Metrics() const { return metrics_.get(); }
  void SetMetrics(std::shared_ptr<CSkinManagerMetrics> metrics) { metrics_ = std::move(metrics); }

  // For tools: lines handed out by the source in the last ReadProperties, stored records,
  // distinct sections that hold a record, and the records sorted by key.
  size_t LinesRead() const { return linesRead_; }
  size_t PropertyCount() const;
  size_t SectionCount() const;
  std::vector<std::pair<uint32_t, const CSkinManagerSchemaProperty*>> SortedProperties() const;

 private:
  // What SectionKey found, for a sink: why the key is 0 and the names it read.
  struct SectionParse {
    SkinHeaderFault fault = SkinHeaderFault::kNone;
    std::u16string className, partName, stateName;
  };
  // Key of a section text (between the brackets, upper case), 0 when it names nothing.
  // `parse`, when given, receives the names and the reason for a 0.
  static uint32_t SectionKey(std::u16string_view text, SectionParse* parse = nullptr);
  const CSkinManagerSchemaProperty* FindKey(uint32_t key) const {
    const CSkinManagerSchemaProperty* r = properties_.Find(key);
    return (r && r->type != SkinValueType::None) ? r : nullptr;
  }

  std::shared_ptr<SkinSource> source_;
  const SkinScreen* screen_;
  // Records live in the map itself; a record of kind None is one that a later IntList
  // line removed and counts as absent.
  FlatU32Map<CSkinManagerSchemaProperty> properties_;
  std::unordered_map<std::u16string, std::unique_ptr<CSkinManagerClass>> classes_;
  std::vector<ColorFilter> colorFilters_;
  std::shared_ptr<CSkinManagerMetrics> metrics_;
  bool premultiplyAlpha_ = true;
  int globalsClassId_;
  int windowClassId_;
  size_t linesRead_ = 0;
};
