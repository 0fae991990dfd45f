// The definition part of the skin author's check: a diagnostics sink for the engine's
// definition reader that turns what the reader skipped or partly used into findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "definition_sink.h"
#include "flat_u32_map.h"
#include "check_finding.h"
#include "skin_types.h"

// A line source that hands on another's lines and keeps a copy of the last one as it was
// read, so that findings can quote the author's letter case (the reader upper-cases its
// line in place). The reader tells its listener of a line before it reads the next.
class RecordingLineSource : public SkinSource {
 public:
  explicit RecordingLineSource(std::shared_ptr<SkinSource> inner) : inner_(std::move(inner)) {}
  bool ReadLine(std::u16string& line) override;
  std::shared_ptr<CSkinImage> LoadImage(std::u16string_view name) override {
    return inner_->LoadImage(name);
  }
  void SetPremultiplyAlpha(bool premultiply) override { inner_->SetPremultiplyAlpha(premultiply); }
  uint64_t ImageGeneration() const override { return inner_->ImageGeneration(); }
  // Line `number` (1-based) as read, while it is the last one read; empty otherwise.
  std::u16string_view Line(size_t number) const {
    return number == count_ ? std::u16string_view(last_) : std::u16string_view();
  }

 private:
  std::shared_ptr<SkinSource> inner_;
  std::u16string last_;
  size_t count_ = 0;
};

// A line whose value replaces an earlier line's for the same key (duplicate-property).
// A large definition may hold these by the ten thousand, so they are kept this small and
// become findings with text only when asked for (DefinitionCheckRun::AllFindings).
struct SkinReplacedValue {
  uint32_t line, earlierLine, key, column;
};

// A property line that names an image and is still in force at the end of the text.
struct SkinImageUse {
  size_t line = 0, column = 1;  // line 0: none
  uint32_t key = 0;  // the property key: its section and property
  int propertyId = 0;
  std::u16string name;     // as the record holds it (upper case)
  std::u16string written;  // as the author wrote it
};

class CSkinManagerSchema;

// What checking a definition text gives: the schema the engine's reader filled, the
// findings of its lines and the image-naming lines in force.
struct DefinitionCheckRun {
  std::string resource;
  std::shared_ptr<CSkinManagerSchema> schema;
  std::vector<SkinFinding> findings;  // all but the replaced values
  std::vector<SkinReplacedValue> replaced;
  std::vector<SkinImageUse> imageUses;

  // `findings` with a duplicate-property finding for each replaced value added.
  std::vector<SkinFinding> AllFindings();
};

class DefinitionCheck : public SkinDefinitionSink {
 public:
  // Findings name `resource`; quotes come from `lines` (may be null: quotes are then
  // upper case).
  DefinitionCheck(std::string resource, const RecordingLineSource* lines);

  void OnLine(const SkinLineReport& report) override;
  // Call once, after the read that filled `schema`: closes the last section and hands
  // over the schema with what the lines gave (findings in the order found).
  DefinitionCheckRun Finish(std::shared_ptr<CSkinManagerSchema> schema);

 private:
  // The image-naming lines in force, in line order.
  std::vector<SkinImageUse> ImageUses() const;

  void OnHeader(const SkinLineReport& r);
  void OnStored(const SkinLineReport& r);
  void CheckValue(const SkinLineReport& r);
  void CloseIgnoredSection();
  void Add(SkinCheckCode code, const SkinLineReport& r, size_t column, std::string message,
           std::string suggestion = {});
  // The author's text at the position of `view` (a view into the report's line).
  std::u16string_view Original(const SkinLineReport& r, std::u16string_view view) const;
  std::string Quote(const SkinLineReport& r, std::u16string_view view) const;
  static size_t Column(const SkinLineReport& r, std::u16string_view view) {
    return size_t(view.data() - r.line.data()) + 1;
  }

  std::string resource_;
  const RecordingLineSource* lines_;
  std::vector<SkinFinding> findings_;
  std::vector<SkinReplacedValue> replaced_;

  // The header whose section is ignored, while its lines are counted.
  bool ignoring_ = false;
  size_t ignoredHeaderLine_ = 0;
  size_t hiddenLines_ = 0;

  // A large definition repeats keys by the thousand: these maps are the engine's own flat
  // table, and their entries are reused in place (line 0 marks an entry with nothing).
  FlatU32Map<uint32_t> recordLine_;      // key -> line of the record in force
  FlatU32Map<SkinImageUse> images_;      // key -> image-naming line in force
};

// Reads `source` with the engine's reader and a DefinitionCheck listening; findings name
// `resource`. CheckSkin checks a skin file's definition through the load sequence
// instead, with a DefinitionCheck listening in the same way.
DefinitionCheckRun RunDefinitionCheck(std::shared_ptr<SkinSource> source, const std::string& resource,
                                      const SkinScreen& screen);
