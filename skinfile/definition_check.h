// The definition part of the skin author's check: a diagnostics sink for the engine's
// definition reader that turns what the reader skipped or partly used into findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "definition_sink.h"
#include "skin_check.h"
#include "skin_types.h"

// A line source that hands on another's lines and keeps a copy of each as it was read,
// so that findings can quote the author's letter case (the reader upper-cases in place).
class RecordingLineSource : public SkinSource {
 public:
  explicit RecordingLineSource(std::shared_ptr<SkinSource> inner) : inner_(std::move(inner)) {}
  bool ReadLine(std::u16string& line) override;
  std::unique_ptr<CSkinImage> LoadImage(std::u16string_view name) override {
    return inner_->LoadImage(name);
  }
  // Line `number` (1-based) as read; empty past the last.
  std::u16string_view Line(size_t number) const;

 private:
  std::shared_ptr<SkinSource> inner_;
  std::u16string text_;         // every line, one after another
  std::vector<size_t> starts_;  // where each line starts in text_, plus the end
};

// A property line that names an image and is still in force at the end of the text.
struct SkinImageUse {
  size_t line = 0, column = 1;
  uint32_t key = 0;  // the property key: its section and property
  int propertyId = 0;
  std::u16string name;     // as the record holds it (upper case)
  std::u16string written;  // as the author wrote it
};

class DefinitionCheck : public SkinDefinitionSink {
 public:
  // Findings name `resource`; quotes come from `lines` (may be null: quotes are then
  // upper case).
  DefinitionCheck(std::string resource, const RecordingLineSource* lines);

  void OnLine(const SkinLineReport& report) override;
  // Closes the last section; call once after the read.
  void Finish();

  std::vector<SkinFinding>& Findings() { return findings_; }
  // The image-naming lines in force, in line order.
  std::vector<SkinImageUse> ImageUses() const;

 private:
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

  bool sawHeader_ = false;
  // The header whose section is ignored, while its lines are counted.
  bool ignoring_ = false;
  size_t ignoredHeaderLine_ = 0;
  size_t hiddenLines_ = 0;

  std::unordered_map<uint32_t, size_t> recordLine_;  // key -> line of the record in force
  std::unordered_map<uint32_t, SkinImageUse> images_;  // key -> image-naming line in force
};
