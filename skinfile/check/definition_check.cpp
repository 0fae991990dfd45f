/*
 * Turns the definition reader's line reports into findings with a place, a message and, where one
 * fits, a suggestion. RunDefinitionCheck puts a recording source between the given source and the
 * schema; while the schema reads, its reports reach OnLine, which passes headers to OnHeader and
 * stored values through OnStored to CheckValue. Two maps by property key remember the line in
 * force, one for repeated values and one for images, and a counter follows the lines under an
 * ignored header. Finish comes after the last line, as it closes that count and moves the results
 * out; AllFindings then adds the repeated values.
 */
#include "definition_check.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "name_suggestion.h"
#include "schema.h"
#include "skin_text.h"

namespace {

// The properties whose value names an image the engine draws.
bool NamesImage(int propertyId) {
  // Looked up by name on the first call and kept, so later calls only compare seven ids.
  static const int kIds[] = {
      LookupPropertyId(u"IMAGEFILE", nullptr),  LookupPropertyId(u"IMAGEFILE1", nullptr),
      LookupPropertyId(u"IMAGEFILE2", nullptr), LookupPropertyId(u"IMAGEFILE3", nullptr),
      LookupPropertyId(u"IMAGEFILE4", nullptr), LookupPropertyId(u"IMAGEFILE5", nullptr),
      LookupPropertyId(u"GLYPHIMAGEFILE", nullptr)};
  return std::find(std::begin(kIds), std::end(kIds), propertyId) != std::end(kIds);
}

std::string Utf8(std::u16string_view s) { return SkinToUtf8(s); }

// "[CLASS.PART(STATE)]" of a property or section key.
std::string SectionText(uint32_t key) {
  const SkinKeyFields f = DecodeSkinPropertyKey(key);
  return "[" + SkinSectionName(f.classId, f.partId, f.stateId) + "]";
}

std::string LinesWord(size_t n) {
  return n == 0 ? "no line" : std::to_string(n) + (n == 1 ? " line" : " lines");
}

// What the fields a scan did not reach hold, per kind and number of fields read.
std::string UnreadFields(SkinValueType kind, int fields) {
  // The index is the number of fields read, so the text names just the remaining ones: a colour
  // with one field read gives "green and blue are 0". The bound keeps a complete value from
  // indexing past the array.
  switch (kind) {
    case SkinValueType::Color: {
      static const char* kRest[] = {"red, green and blue are 0", "green and blue are 0", "blue is 0"};
      return fields < 3 ? kRest[fields] : "";
    }
    // SkinRect stores top second, but the text gives right second: with two fields read, left and
    // right are known and "top and bottom are 0" is reported.
    case SkinValueType::Rect: {
      // Text order: left, right, top, bottom.
      static const char* kRest[] = {"all four are 0", "right, top and bottom are 0",
                                    "top and bottom are 0", "bottom is 0"};
      return fields < 4 ? kRest[fields] : "";
    }
    case SkinValueType::Position:
      return fields == 0 ? "x and y are 0" : fields == 1 ? "y is 0" : "";
    case SkinValueType::Font:
      return fields == 0 ? "the face is empty and the size 0" : fields == 1 ? "the size is 0" : "";
    default:
      return "";
  }
}

const char* KindWords(SkinValueType kind) {
  switch (kind) {
    case SkinValueType::Int: return "a number";
    case SkinValueType::Bool: return "TRUE or FALSE";
    case SkinValueType::Color: return "a colour (red green blue, separated by blanks)";
    case SkinValueType::Rect: return "four numbers (left, right, top, bottom)";
    case SkinValueType::Position: return "two numbers (x, y)";
    case SkinValueType::Font: return "a font (face, points[, Bold])";
    default: return "a value";
  }
}

std::string Join(const std::vector<std::string_view>& words) {
  std::string out;
  for (std::string_view w : words) out += (out.empty() ? "" : ", ") + std::string(w);
  return out;
}

}  // namespace

// ---- RecordingLineSource -------------------------------------------------------------

bool RecordingLineSource::ReadLine(std::u16string& line) {
  // The count is what Line compares a report's number with, so it moves only for a line really
  // read; at the end of the text the copy and the count stay as they were.
  if (!inner_->ReadLine(line)) return false;
  last_.assign(line);  // reuses the buffer: no allocation once it is wide enough
  ++count_;
  return true;
}

// ---- DefinitionCheck ------------------------------------------------------------------

DefinitionCheck::DefinitionCheck(std::string resource, const RecordingLineSource* lines)
    : resource_(std::move(resource)), lines_(lines) {}

// Carries a position over from the reader's line to the recorded one, by applying the offset of
// `view` within r.line to the copy. `view` must therefore point into r.line, and both lines must
// have the same length for the offset to fit. With no recorded line, or with lengths that differ,
// the view comes back unchanged, in the reader's letter case.
std::u16string_view DefinitionCheck::Original(const SkinLineReport& r, std::u16string_view view) const {
  const std::u16string_view line = lines_ ? lines_->Line(r.number) : std::u16string_view();
  const size_t at = size_t(view.data() - r.line.data());
  if (line.size() != r.line.size() || at + view.size() > line.size()) return view;
  return line.substr(at, view.size());
}

std::string DefinitionCheck::Quote(const SkinLineReport& r, std::u16string_view view) const {
  return "'" + Utf8(Original(r, view)) + "'";
}

void DefinitionCheck::Add(SkinCheckCode code, const SkinLineReport& r, size_t column,
                          std::string message, std::string suggestion) {
  findings_.push_back(MakeSkinFinding(code, resource_, r.number, column, std::move(message), std::move(suggestion)));
}

void DefinitionCheck::OnLine(const SkinLineReport& r) {
  switch (r.outcome) {
    case SkinLineOutcome::kHeader:
      OnHeader(r);
      break;
    case SkinLineOutcome::kNoSection:
      // After a header that gave key 0, lines are only counted, for the single note that
      // CloseIgnoredSection writes; a finding for each would bury the one about the header.
      // Without such a header, no section has begun yet and each line gets its own warning.
      if (ignoring_) {
        ++hiddenLines_;
      } else {
        Add(SkinCheckCode::kBeforeFirstSection, r, Column(r, r.content),
            "line before the first section header: the engine ignores it");
      }
      break;
    case SkinLineOutcome::kMissingEquals: {
      // Such a line does contain an '=', so the "no '='" wording would be untrue for it.
      const bool first = !r.content.empty() && r.content[0] == u'=';
      Add(SkinCheckCode::kMissingEquals, r, Column(r, r.content),
          first ? "'=' is the first character: the line names no property and is ignored"
                : "no '=' in " + Quote(r, r.content) + ": the line is ignored");
      break;
    }
    case SkinLineOutcome::kUnknownProperty: {
      const std::string_view near = NearestSkinName(r.name, SkinPropertyNames());
      // A name such as "IMAGE FILE" gets this hint besides the nearest known name, since the blank
      // alone can be the cause.
      const bool blank = r.name.find(u' ') != r.name.npos;
      std::string message = "unknown property " + Quote(r, r.name);
      if (blank) message += " (a name has no blanks inside)";
      Add(SkinCheckCode::kUnknownProperty, r, Column(r, r.name), message + ": the line is ignored",
          near.empty() ? "" : "did you mean '" + std::string(near) + "'?");
      break;
    }
    case SkinLineOutcome::kStored:
      OnStored(r);
      break;
    case SkinLineOutcome::kIntList: {
      std::string message = std::string(SkinPropertyName(r.propertyId)) +
                            " is a list of numbers, which the engine does not store: the line is ignored";
      // Read before it is cleared below, because the message quotes the line whose value is lost.
      uint32_t* earlier = recordLine_.Find(r.key);
      if (r.replaced && earlier && *earlier != 0)
        message += ", and it removes the value line " + std::to_string(*earlier) + " gave";
      Add(SkinCheckCode::kIntListIgnored, r, Column(r, r.name), message);
      if (earlier) *earlier = 0;
      if (SkinImageUse* use = images_.Find(r.key)) use->line = 0;
      break;
    }
  }
}


void DefinitionCheck::OnHeader(const SkinLineReport& r) {
  // A header ends the section before it, so the note on an ignored section is added ahead of this
  // header's own findings, and before the count is started again.
  CloseIgnoredSection();
  const std::u16string_view text = r.content;
  // A name as the header writes it: found in the line when no blank splits it, else as
  // the reader has it (upper case, blanks removed).
  const auto written = [&](std::u16string_view name) {
    // The match serves the quoted text only; columns are worked out from the dot and the
    // parenthesis instead.
    const size_t at = name.empty() ? text.npos : text.find(name);
    return Utf8(at == text.npos ? name : Original(r, text.substr(at, name.size())));
  };
  const size_t headerColumn = Column(r, text);
  switch (r.headerFault) {
    case SkinHeaderFault::kNone:
      break;
    case SkinHeaderFault::kTrailingText: {
      const size_t bracket = text.rfind(u']');
      if (bracket == text.npos) {
        // A header that still has a key does name a section, so it gets the milder finding after
        // the switch and not this error.
        if (r.key != 0) break;  // reported below as a dropped last character
        Add(SkinCheckCode::kHeaderTrailingText, r, Column(r, text.substr(text.size() - 1)),
            "the header has no closing ']': its section is ignored",
            "end the header with ']'");
        break;
      }
      // For "[CLASS] ;note" starting in column 1, the last ']' is at index 6: `after` is " ;note",
      // reported at column 8, and the suggested header is "[CLASS]".
      const std::u16string_view after = text.substr(bracket + 1);
      const std::string header = Utf8(Original(r, text.substr(0, bracket + 1)));
      if (r.key == 0) {
        Add(SkinCheckCode::kHeaderTrailingText, r, Column(r, after),
            "text after ']' (a comment or blanks after the bracket): the engine takes the "
            "last character of the line as the bracket, so the header names nothing and its "
            "section is ignored",
            "write the header alone on its line: " + header);
      }
      break;
    }
    case SkinHeaderFault::kColon:
      Add(SkinCheckCode::kColonInHeader, r, Column(r, text.substr(text.find(u':'), 1)),
          "':' in a header: the section is ignored");
      break;
    case SkinHeaderFault::kUnknownClass: {
      const std::string_view near = NearestSkinName(r.className, SkinClassNames());
      // Column one past the header's start is where the class name begins, behind the '['.
      Add(SkinCheckCode::kUnknownClass, r, headerColumn + 1,
          r.className.empty() ? "the header names no class: the section is ignored"
                              : "unknown class '" + written(r.className) + "': the section is ignored",
          near.empty() ? "" : "did you mean '" + std::string(near) + "'?");
      break;
    }
    case SkinHeaderFault::kUnknownPart: {
      const int classId = LookupClassId(r.className);
      const std::vector<std::string_view> parts = SkinPartNames(classId);
      const std::string_view near = NearestSkinName(r.partName, parts);
      const size_t dot = text.find(u'.');
      // Points at the character after the dot: in "[CLASS.PART]" starting in column 1, the dot is
      // at index 6, so the column is 1 + 6 + 1 = 8, the P. A header without a dot is marked at its
      // start.
      Add(SkinCheckCode::kUnknownPart, r, dot == text.npos ? headerColumn : Column(r, text) + dot + 1,
          parts.empty() ? "class " + std::string(SkinClassName(classId)) + " has no parts: the section is ignored"
                        : "class " + std::string(SkinClassName(classId)) + " has no part '" +
                              written(r.partName) + "': the section is ignored",
          near.empty() ? "" : "did you mean '" + std::string(near) + "'?");
      break;
    }
    case SkinHeaderFault::kUnknownState: {
      const int classId = LookupClassId(r.className);
      // A header without a part gives the state to the class itself. Part 0 stands for that, both
      // when the states are listed and when the owner is named.
      const int partId = r.partName.empty() ? 0 : LookupPartId(r.className, r.partName);
      const std::vector<std::string_view> states = SkinStateNames(classId, partId);
      const std::string_view near = NearestSkinName(r.stateName, states);
      const std::string owner = partId ? std::string(SkinPartName(classId, partId))
                                       : std::string(SkinClassName(classId));
      const size_t open = text.find(u'(');
      std::string message =
          states.empty() ? owner + " has no states: the section is ignored"
                         : "unknown state '" + written(r.stateName) + "' of " + owner + " (" +
                               Join(states) + "): the section is ignored";
      // In "[CLASS.PART(STATE]" the last character but one is 'E' and not ')', so the missing
      // parenthesis may be the real cause of the unknown state and is mentioned.
      if (!text.empty() && text.size() >= 2 && text[text.size() - 2] != u')' && !states.empty())
        message += "; the state runs to the last character before ']', so a missing ')' cuts it short";
      Add(SkinCheckCode::kUnknownState, r, open == text.npos ? headerColumn : Column(r, text) + open + 1,
          message, near.empty() ? "" : "did you mean '" + std::string(near) + "'?");
      break;
    }
  }
  // Since the last character is taken for the bracket, "[CLASSX" can still name a section: X is
  // dropped and CLASS remains. The lines below then take effect there, so the finding spells out
  // the section from its key.
  if (r.key != 0 && r.headerFault == SkinHeaderFault::kTrailingText) {
    Add(SkinCheckCode::kHeaderLastCharacterDropped, r, Column(r, text.substr(text.size() - 1)),
        "the header does not end in ']': its last character " + Quote(r, text.substr(text.size() - 1)) +
            " is dropped as if it were, and it reads as " + SectionText(r.key),
        "end the header with ']'");
  }
  // Key 0 marks a header that names no section, whatever its fault was. From here on, lines are
  // counted up to the next header or the end of the text.
  if (r.key == 0) {
    ignoring_ = true;
    ignoredHeaderLine_ = r.number;
    hiddenLines_ = 0;
  }
}

void DefinitionCheck::CloseIgnoredSection() {
  // Does nothing unless an ignored section is open, so OnHeader and Finish can call it without
  // asking. The note goes to the header's line, not to the place where the section ends.
  if (!ignoring_) return;
  ignoring_ = false;
  SkinFinding f;
  f.code = SkinCheckCode::kIgnoredSection;
  f.resource = resource_;
  f.line = ignoredHeaderLine_;
  f.message = "this ignored section hides " + LinesWord(hiddenLines_) + " up to the next header";
  findings_.push_back(std::move(f));
}

DefinitionCheckRun DefinitionCheck::Finish(std::shared_ptr<CSkinManagerSchema> schema) {
  // Has to come before the findings are moved out, or the note on an ignored section that runs to
  // the end of the text would be lost.
  CloseIgnoredSection();
  DefinitionCheckRun run;
  run.resource = resource_;
  run.schema = std::move(schema);
  run.findings = std::move(findings_);
  run.replaced = std::move(replaced_);
  run.imageUses = ImageUses();
  return run;
}

void DefinitionCheck::OnStored(const SkinLineReport& r) {
  uint32_t& earlier = recordLine_.FindOrInsert(r.key);
  if (earlier != 0 && r.replaced)
    replaced_.push_back({uint32_t(r.number), earlier, r.key, uint32_t(Column(r, r.name))});
  earlier = uint32_t(r.number);
  if (NamesImage(r.propertyId)) {
    // The entry is reused, so a later line for the key takes the place of the earlier image, and
    // an empty value takes that image away.
    SkinImageUse& use = images_.FindOrInsert(r.key);
    use.line = r.value.empty() ? 0 : r.number;  // an empty name names no image
    use.column = Column(r, r.value);
    use.key = r.key;
    use.propertyId = r.propertyId;
    use.name.assign(r.value);
    // Copied and not kept as a view, because the next read overwrites the recorded line.
    use.written.assign(Original(r, r.value));
  }
  CheckValue(r);
}

void DefinitionCheck::CheckValue(const SkinLineReport& r) {
  const SkinValueUse& use = r.use;
  const std::string property(SkinPropertyName(r.propertyId));
  // An empty value has no text to point at, so the property's name is marked instead.
  const size_t valueColumn = r.value.empty() ? Column(r, r.name) : Column(r, r.value);
  switch (r.kind) {
    case SkinValueType::String:
      return;
    case SkinValueType::Enum:
      if (use.fields == 0) {
        const std::vector<std::string_view> words = SkinEnumWords(r.name);
        const std::string_view near = NearestSkinName(r.value, words);
        Add(SkinCheckCode::kUnknownEnumValue, r, valueColumn,
            Quote(r, r.value) + " is not a value of " + property + " (" + Join(words) +
                "): the property holds -1",
            near.empty() ? "" : "did you mean '" + std::string(near) + "'?");
      }
      return;
    case SkinValueType::Bool:
      if (use.fields == 0) {
        Add(SkinCheckCode::kBadValue, r, valueColumn,
            Quote(r, r.value) + " is not TRUE or FALSE: the engine reads it as false",
            "write TRUE or FALSE");
      }
      return;
    default:
      break;
  }

  // When no field was read, the checks below would only report the same mistake again, so this
  // finding ends the work on the line.
  if (use.fields == 0) {
    std::string message = r.value.empty() ? "no value: " : Quote(r, r.value) + " is not " + KindWords(r.kind) + ": ";
    if (r.kind == SkinValueType::Int) message += property + " holds 0";
    else message += UnreadFields(r.kind, 0);
    Add(SkinCheckCode::kBadValue, r, valueColumn, message);
    return;
  }

  // The wording follows the kind, as each treats the excess differently: 300 in a colour channel
  // is kept as 300 - 256 = 44, an Int of 3000000000 as 2147483647, and 2147483648 in a rectangle
  // as -2147483648. There is no return here, because the same value may also be partly unread.
  if (use.outOfRange) {
    Add(SkinCheckCode::kValueOutOfRange, r, valueColumn,
        Quote(r, r.value) + " holds a number out of range: " +
            (r.kind == SkinValueType::Color ? std::string("a colour channel outside 0 to 255 is kept modulo 256")
             : r.kind == SkinValueType::Int ? std::string("past 32 bits the engine holds the nearest 32-bit number")
                                            : std::string("outside -2147483648 to 2147483647 the engine keeps only "
                                                          "the low 32 bits, which can change the sign")),
        "write a number the property can hold");
  }

  // What the scan did not read, trimmed; blanks alone are no loss.
  const std::u16string_view rest = TrimSkinSpace(r.value.substr(std::min(use.used, r.value.size())));
  // This cut and the one above are clamped to the value's length, since substr throws on a start
  // past the end. If one field and three characters of "255,128,0" were read as a colour, `read`
  // is "255" and `rest` is ",128,0".
  const std::u16string_view read = TrimSkinSpace(r.value.substr(0, std::min(use.used, r.value.size())));
  std::string message;
  // Missing fields and leftover text can occur apart. A complete value with text behind it names
  // only the ignored text; what the unread fields hold is added just when fields are missing.
  if (use.fields < use.expected || !rest.empty()) {
    message = "only " + Quote(r, read) + " of " + Quote(r, r.value) + " is used";
    if (!rest.empty()) message += ", " + Quote(r, rest) + " is ignored";
    const std::string unread = UnreadFields(r.kind, use.fields);
    if (!unread.empty() && use.fields < use.expected) message += ": " + unread;
  }
  if (r.kind == SkinValueType::Font && use.fields == 3) {
    // The third field is the style, spanning lastField up to used. REGULAR and NORMAL pass without
    // a finding because they already say what the engine does with a word other than BOLD.
    const std::u16string_view style = r.value.substr(use.lastField, use.used - use.lastField);
    if (!EqualsIgnoreAsciiCase(style, "BOLD") && !EqualsIgnoreAsciiCase(style, "REGULAR") &&
        !EqualsIgnoreAsciiCase(style, "NORMAL")) {
      message += std::string(message.empty() ? "" : "; ") + "the style " + Quote(r, style) +
                 " is read as regular: BOLD is the only style";
    }
  }
  // The checks above share one message, so a line gets at most one partial-value finding; an empty
  // message means there is nothing to report.
  if (message.empty()) return;

  std::string suggestion;
  const std::u16string original(Original(r, r.value));
  // Commas become blanks, and a blank that follows another is skipped, so "255, 128, 0" is
  // suggested as "255 128 0".
  if (r.kind == SkinValueType::Color && original.find(u',') != original.npos) {
    std::u16string spaced;
    for (char16_t c : original) {
      const char16_t out = c == u',' ? u' ' : c;
      if (out == u' ' && !spaced.empty() && spaced.back() == u' ') continue;
      spaced.push_back(out);
    }
    suggestion = "separate the numbers with blanks: " + Utf8(spaced);
  } else if (r.kind == SkinValueType::Rect || r.kind == SkinValueType::Position) {
    // Blanks before a comma are removed and those after it stay: "1 ,2 , 3,4" becomes "1,2, 3,4".
    // Text that does not change gives no suggestion, as its spacing is not the trouble.
    std::u16string tight;
    for (char16_t c : original) {
      if (c == u',') while (!tight.empty() && IsSkinSpace(tight.back())) tight.pop_back();
      tight.push_back(c);
    }
    if (tight != original) suggestion = "put each comma right after its number: " + Utf8(tight);
  }
  // Marks the place where reading stopped: with "255,128,0" starting in column 9 and "255" read,
  // the column is 9 + 3 = 12, the first comma.
  Add(SkinCheckCode::kPartialValue, r, read.empty() ? valueColumn : Column(r, r.value) + read.size(),
      message, suggestion);
}

std::vector<SkinImageUse> DefinitionCheck::ImageUses() const {
  std::vector<SkinImageUse> out;
  images_.ForEach([&](uint32_t, const SkinImageUse& use) {
    if (use.line != 0) out.push_back(use);
  });
  // Sorting makes the result follow the text, whatever order the map visits its entries in.
  std::sort(out.begin(), out.end(), [](const SkinImageUse& a, const SkinImageUse& b) { return a.line < b.line; });
  return out;
}

DefinitionCheckRun RunDefinitionCheck(std::shared_ptr<SkinSource> source, const std::string& resource,
                                      const SkinScreen& screen) {
  // Schema and check must share this one recorder: the schema's reads fill it and the check quotes
  // from it. The check holds just a plain pointer, so `lines` has to live until the read is over.
  auto lines = std::make_shared<RecordingLineSource>(std::move(source));
  DefinitionCheck check(resource, lines.get());
  auto schema = std::make_shared<CSkinManagerSchema>(lines, screen);
  schema->ReadProperties(&check);
  return check.Finish(std::move(schema));
}

std::vector<SkinFinding> DefinitionCheckRun::AllFindings() {
  // Takes the findings out of the run, and the replaced values are cleared at the end, so call
  // this once and keep the result.
  std::vector<SkinFinding> out = std::move(findings);
  out.reserve(out.size() + replaced.size());
  FlatU32Map<std::string> sections;  // section key -> "[CLASS.PART(STATE)]"
  for (const SkinReplacedValue& r : replaced) {
    // The low 14 bits of a key hold the property, so masking them off leaves the section. Its text
    // is built for the first repeated value there and reused for the others; an empty string marks
    // a new entry.
    std::string& section = sections.FindOrInsert(r.key & ~uint32_t(16383));
    if (section.empty()) section = SectionText(r.key & ~uint32_t(16383));
    // Two 32-bit line numbers of ten digits make 20 + 10 + 15 + 10 = 55 characters plus the
    // terminator, so the text is not cut and n stays within the buffer. A longer wording needs
    // this sum done again.
    char numbers[64];
    const int n = std::snprintf(numbers, sizeof numbers, " is set again: line %u replaces line %u",
                                unsigned(r.line), unsigned(r.earlierLine));
    std::string message(SkinPropertyName(DecodeSkinPropertyKey(r.key).propertyId));
    message.append(" of ").append(section).append(numbers, size_t(n));
    out.push_back(MakeSkinFinding(SkinCheckCode::kDuplicateProperty, resource, r.line, r.column, std::move(message)));
  }
  replaced.clear();
  return out;
}
