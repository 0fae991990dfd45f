// Property records and the parsing of a property line's value text by value kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "definition_sink.h"
#include "schema_names.h"
#include "skin_math.h"
#include "skin_types.h"

// One stored property: kind, number and value. A new or reset record is all zeros. The
// record owns its string and font description.
struct CSkinManagerSchemaProperty {
  SkinValueType type = SkinValueType::None;
  int32_t propertyId = 0;
  // Int, Bool, Color, Enum: value[0]. Rect: left, top, right, bottom. Position: x, y.
  int32_t value[4] = {0, 0, 0, 0};
  std::u16string text;                // String
  std::unique_ptr<SkinLogFont> font;  // Font

  // Frees the string and font and zero-fills the record, kind included.
  void Reset();

  int32_t Int() const { return value[0]; }
  bool Bool() const { return value[0] != 0; }
  SkinColor Color() const { return uint32_t(value[0]); }
  int32_t Enum() const { return value[0]; }
  SkinRect Rect() const { return SkinRect{value[0], value[1], value[2], value[3]}; }
  SkinPoint Position() const { return SkinPoint{value[0], value[1]}; }
  const std::u16string& Text() const { return text; }
  const SkinLogFont* Font() const { return font.get(); }
};

// Parses valueText as a value of the given kind into a new record with its kind set (the
// caller sets the property number). propertyName is needed for Enum only. Returns null
// for IntList and for any code outside 1 to 9: such a line stores nothing.
//
// valueText arrives trimmed and upper-cased by the definition reader. No text is ever
// rejected: a text that does not fit its kind keeps zeros where the scan stopped. The
// font kind asks the screen for its dots per inch and character set.
std::unique_ptr<CSkinManagerSchemaProperty> ParsePropertyValue(std::u16string_view propertyName,
                                                               SkinValueType type,
                                                               std::u16string_view valueText,
                                                               const SkinScreen& screen);

// The same into an existing record, which is reset first; false (and the record left
// reset, kind None) where ParsePropertyValue returns null. Saves an allocation per line.
// `use`, when given, receives how much of the text the parse used: for Bool the words
// TRUE and FALSE count as read, any other text as unread (it is false all the same).
bool ParsePropertyValueInto(std::u16string_view propertyName, SkinValueType type,
                            std::u16string_view valueText, const SkinScreen& screen,
                            CSkinManagerSchemaProperty& record, SkinValueUse* use = nullptr);

// The value as `vkskin dump` prints it: String in double quotes; Int and Enum decimal;
// Bool TRUE/FALSE; Color "R G B"; Rect "left top right bottom"; Position "x y";
// Font "\"FACE\" height weight charset". UTF-8. Empty for a record without a value.
std::string FormatPropertyValue(const CSkinManagerSchemaProperty& record);
