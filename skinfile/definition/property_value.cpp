// Value parsing. The numeric kinds follow the standard library's formatted input for
// wide strings ("%i %i %i", "%i,%i", "%ld,%ld,%ld,%ld" and the font's
// "%[^,], %ld, %s"), reproduced by a small scanner so that every platform reads a skin
// the same way: the first conversion or comma that does not match ends the scan and the
// fields after it keep 0.
#include "property_value.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "skin_text.h"

namespace {

class ValueScanner {
 public:
  explicit ValueScanner(std::u16string_view text)
      : begin_(text.data()), p_(begin_), end_(text.data() + text.size()), field_(begin_) {}

  bool AtEnd() const { return p_ == end_; }
  // Units read so far, and where the last field read starts, from the text's start.
  size_t Read() const { return size_t(p_ - begin_); }
  size_t LastField() const { return size_t(field_ - begin_); }
  // Whether a number read so far had more digits than 32 bits hold.
  bool Overflowed() const { return overflowed_; }

  // A blank in the format: any amount of white space, none included.
  void SkipSpace() {
    while (p_ != end_ && IsSkinSpace(*p_)) ++p_;
  }

  // A literal comma in the format matches only as the very next character.
  bool Comma() {
    if (p_ == end_ || *p_ != u',') return false;
    ++p_;
    return true;
  }

  // "%i": base from the text (0x hexadecimal, leading 0 octal, else decimal). Numbers
  // wrap modulo 2^32, as the library's conversion does without a range check. "0x" not
  // followed by a hexadecimal digit reads as the octal number 0 and stops before the x.
  bool ScanAutoBase(int32_t& out) {
    SkipSpace();
    const char16_t* q = p_;
    const bool negative = ReadSign(q);
    unsigned base = 10;
    if (q != end_ && *q == u'0') {
      base = 8;
      if (end_ - q >= 3 && (q[1] == u'x' || q[1] == u'X') && DigitValue(q[2], 16) >= 0) {
        base = 16;
        q += 2;
      }
    }
    return ReadDigits(q, base, negative, out);
  }

  // "%ld": decimal digits only, wrapping like "%i".
  bool ScanDecimal(int32_t& out) {
    SkipSpace();
    const char16_t* q = p_;
    const bool negative = ReadSign(q);
    return ReadDigits(q, 10, negative, out);
  }

  // "%[^,]" into a buffer of `capacity` units: at least one unit before the next comma.
  // A run that does not fit with its terminator fails and leaves the buffer empty, the
  // way the bounded library form treats a too-long field.
  bool ScanUpToComma(char16_t* buffer, size_t capacity) {
    const char16_t* q = p_;
    while (q != end_ && *q != u',') ++q;
    const size_t n = size_t(q - p_);
    if (n == 0) return false;
    if (n >= capacity) {
      buffer[0] = 0;
      return false;
    }
    for (size_t i = 0; i < n; ++i) buffer[i] = p_[i];
    buffer[n] = 0;
    field_ = p_;
    p_ = q;
    return true;
  }

  // "%s" bounded by `capacity` units with the terminator: white space skipped, then the
  // run of non-white units.
  bool ScanWord(std::u16string_view& word, size_t capacity) {
    SkipSpace();
    const char16_t* q = p_;
    while (q != end_ && !IsSkinSpace(*q)) ++q;
    const size_t n = size_t(q - p_);
    if (n == 0 || n >= capacity) return false;
    word = std::u16string_view(p_, n);
    field_ = p_;
    p_ = q;
    return true;
  }

 private:
  bool ReadSign(const char16_t*& q) const {
    if (q != end_ && (*q == u'+' || *q == u'-')) return *q++ == u'-';
    return false;
  }

  static int DigitValue(char16_t c, unsigned base) {
    int v = -1;
    if (c >= u'0' && c <= u'9') v = c - u'0';
    else if (c >= u'a' && c <= u'f') v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') v = c - u'A' + 10;
    return (v >= 0 && unsigned(v) < base) ? v : -1;
  }

  bool ReadDigits(const char16_t* q, unsigned base, bool negative, int32_t& out) {
    uint32_t value = 0;
    uint64_t exact = 0;  // saturates just past 32 bits, to tell a wrapped number
    const char16_t* start = q;
    for (int d; q != end_ && (d = DigitValue(*q, base)) >= 0; ++q) {
      value = value * base + unsigned(d);
      exact = std::min<uint64_t>(exact * base + unsigned(d), uint64_t(1) << 32);
    }
    if (q == start) return false;
    // Held as a signed number: past 2^31 - 1 (2^31 negated) it wraps into the other sign.
    if (exact > (negative ? uint64_t(1) << 31 : uint64_t(INT32_MAX))) overflowed_ = true;
    out = int32_t(negative ? 0u - value : value);
    field_ = p_;
    p_ = q;
    return true;
  }

  const char16_t* begin_;
  const char16_t* p_;
  const char16_t* end_;
  const char16_t* field_;
  bool overflowed_ = false;
};

// Where a scan stopped, for the skin author's check.
void NoteUse(SkinValueUse* use, const ValueScanner& s, int fields, int expected) {
  if (!use) return;
  use->used = s.Read();
  use->lastField = s.LastField();
  use->fields = fields;
  use->expected = expected;
  use->outOfRange = s.Overflowed();
}

// wcstol with base 10 where long is 32 bits: leading white space, optional sign, decimal
// digits; no digits give 0; out-of-range values clamp.
int32_t ParseClampedDecimal(std::u16string_view text, SkinValueUse* use) {
  size_t i = 0;
  while (i < text.size() && IsSkinSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int64_t magnitude = 0;
  constexpr int64_t kLimit = int64_t(1) << 31;  // |INT32_MIN|, enough to decide clamping
  const size_t digits = i;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    if (magnitude > kLimit) magnitude = kLimit + 1;  // saturate; digits keep coming
  }
  if (use) {
    const bool read = i > digits;
    *use = SkinValueUse{read ? i : 0, 0, read ? 1 : 0, 1};
    use->outOfRange = negative ? magnitude > kLimit : magnitude >= kLimit;
  }
  if (negative) return magnitude >= kLimit ? INT32_MIN : int32_t(-magnitude);
  return magnitude >= kLimit ? INT32_MAX : int32_t(magnitude);
}

void ParseColor(std::u16string_view text, CSkinManagerSchemaProperty& r, SkinValueUse* use) {
  int32_t rgb[3] = {0, 0, 0};
  ValueScanner s(text);
  int fields = 0;
  while (fields < 3 && s.ScanAutoBase(rgb[fields])) ++fields;
  NoteUse(use, s, fields, 3);
  if (use)
    for (int i = 0; i < fields; ++i) use->outOfRange |= rgb[i] < 0 || rgb[i] > 255;
  r.value[0] = int32_t(SkinRgb(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])));
}

// The numbers go, in text order, to left, right, top and bottom.
void ParseRect(std::u16string_view text, CSkinManagerSchemaProperty& r, SkinValueUse* use) {
  static constexpr int kSlot[4] = {0, 2, 1, 3};  // value[] is left, top, right, bottom
  ValueScanner s(text);
  int fields = 0;
  for (; fields < 4; ++fields) {
    // A comma without a number after it is not used: the scan stops before it.
    ValueScanner before = s;
    if (fields > 0 && !s.Comma()) break;
    if (!s.ScanDecimal(r.value[kSlot[fields]])) {
      s = before;
      break;
    }
  }
  NoteUse(use, s, fields, 4);
}

void ParsePosition(std::u16string_view text, CSkinManagerSchemaProperty& r, SkinValueUse* use) {
  ValueScanner s(text);
  int fields = 0;
  if (s.ScanAutoBase(r.value[0])) {
    fields = 1;
    ValueScanner before = s;
    if (s.Comma() && s.ScanAutoBase(r.value[1]))
      fields = 2;
    else
      s = before;
  }
  NoteUse(use, s, fields, 2);
}

// "FACE, POINTS, STYLE": face up to 31 units, points converted to a pixel height for the
// screen's vertical resolution, weight 700 for the style word BOLD and 400 otherwise.
void ParseFont(std::u16string_view text, const SkinScreen& screen, CSkinManagerSchemaProperty& r,
               SkinValueUse* use) {
  r.font = std::make_unique<SkinLogFont>();
  SkinLogFont& f = *r.font;
  f.lfCharSet = uint8_t(screen.ScreenCharSet());

  constexpr size_t kFaceCapacity = sizeof(f.lfFaceName) / sizeof(f.lfFaceName[0]);  // 32
  constexpr size_t kStyleCapacity = 50;
  int32_t points = 0;
  std::u16string_view style;
  ValueScanner s(text);
  // Face and size make a font; the style word is optional. What a check counts as used
  // ends after the last field read, so a comma with nothing usable after it is not.
  int fields = 0;
  ValueScanner used = s;
  if (s.ScanUpToComma(f.lfFaceName, kFaceCapacity)) {
    fields = 1;
    used = s;
    if (s.Comma()) {
      s.SkipSpace();
      if (s.ScanDecimal(points)) {
        fields = 2;
        used = s;
        if (s.Comma()) {
          s.SkipSpace();
          if (s.ScanWord(style, kStyleCapacity)) {
            fields = 3;
            used = s;
          }
        }
      }
    }
  }
  NoteUse(use, used, fields, 2);
  f.lfWeight = EqualsIgnoreAsciiCase(style, "BOLD") ? 700 : 400;
  // The points come from the skin: a height of exactly INT32_MIN pixels is possible and
  // must not be negated as a signed number.
  f.lfHeight = SkinNegateWrapping(SkinMulDiv(points, screen.LogPixelsY(), 72));
}

}  // namespace

void CSkinManagerSchemaProperty::Reset() {
  type = SkinValueType::None;
  propertyId = 0;
  value[0] = value[1] = value[2] = value[3] = 0;
  text.clear();
  font.reset();
}

bool ParsePropertyValueInto(std::u16string_view propertyName, SkinValueType type,
                            std::u16string_view valueText, const SkinScreen& screen,
                            CSkinManagerSchemaProperty& r, SkinValueUse* use) {
  r.Reset();
  // A whole-text kind reads all of it or nothing.
  const auto whole = [&](bool read) {
    if (use) *use = SkinValueUse{read ? valueText.size() : 0, 0, read ? 1 : 0, 1};
  };
  switch (type) {
    case SkinValueType::String:
      r.text.assign(valueText.data(), valueText.size());
      whole(true);
      break;
    case SkinValueType::Int:
      r.value[0] = ParseClampedDecimal(valueText, use);
      break;
    case SkinValueType::Bool:
      r.value[0] = EqualsIgnoreAsciiCase(valueText, "TRUE") ? 1 : 0;
      whole(r.value[0] == 1 || EqualsIgnoreAsciiCase(valueText, "FALSE"));
      break;
    case SkinValueType::Color:
      ParseColor(valueText, r, use);
      break;
    case SkinValueType::Rect:
      ParseRect(valueText, r, use);
      break;
    case SkinValueType::Font:
      ParseFont(valueText, screen, r, use);
      break;
    case SkinValueType::Enum:
      r.value[0] = LookupEnumValue(propertyName, valueText);
      whole(r.value[0] >= 0);
      break;
    case SkinValueType::Position:
      ParsePosition(valueText, r, use);
      break;
    default:  // IntList and unknown codes store nothing
      return false;
  }
  r.type = type;
  return true;
}

std::unique_ptr<CSkinManagerSchemaProperty> ParsePropertyValue(std::u16string_view propertyName,
                                                               SkinValueType type,
                                                               std::u16string_view valueText,
                                                               const SkinScreen& screen) {
  auto record = std::make_unique<CSkinManagerSchemaProperty>();
  if (!ParsePropertyValueInto(propertyName, type, valueText, screen, *record)) return nullptr;
  return record;
}

std::string FormatPropertyValue(const CSkinManagerSchemaProperty& r) {
  auto num = [](int32_t v) { return std::to_string(v); };
  switch (r.type) {
    case SkinValueType::String:
      return "\"" + SkinToUtf8(r.text) + "\"";
    case SkinValueType::Int:
    case SkinValueType::Enum:
      return num(r.value[0]);
    case SkinValueType::Bool:
      return r.value[0] ? "TRUE" : "FALSE";
    case SkinValueType::Color:
      return num(SkinRed(r.Color())) + " " + num(SkinGreen(r.Color())) + " " +
             num(SkinBlue(r.Color()));
    case SkinValueType::Rect:
      return num(r.value[0]) + " " + num(r.value[1]) + " " + num(r.value[2]) + " " +
             num(r.value[3]);
    case SkinValueType::Position:
      return num(r.value[0]) + " " + num(r.value[1]);
    case SkinValueType::Font: {
      if (!r.font) return {};
      const SkinLogFont& f = *r.font;
      size_t length = 0;  // bounded: the name need not be terminated
      while (length < std::size(f.lfFaceName) && f.lfFaceName[length]) ++length;
      const std::u16string_view face(f.lfFaceName, length);
      return "\"" + SkinToUtf8(face) + "\" " + num(f.lfHeight) + " " + num(f.lfWeight) + " " +
             num(f.lfCharSet);
    }
    default:
      return {};
  }
}
