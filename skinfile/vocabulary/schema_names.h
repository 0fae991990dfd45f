// The vocabulary of the skin definition: class, part, state, property and enumeration
// names and the numbers they stand for. Five constant tables, each with a lookup.
//
// Matching rule, the same for every table: a name matches only as a whole string, ASCII
// letters without regard to case, every other unit identical. Callers trim; a name with a
// leading or trailing blank matches nothing.
//
// Part and property numbers are those of the platform's visual-styles schema; class
// numbers (1 to 30) are this format's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "skin_class_ids.h"
#include "skin_property_ids.h"

// Value kind of a property, fixed per property by the property table.
enum class SkinValueType : int32_t {
  None = 0,  // a record that holds no value
  String = 1,
  Int = 2,
  Bool = 3,
  Color = 4,
  Rect = 5,
  Font = 6,
  IntList = 7,  // recognised, never stored
  Enum = 8,
  Position = 9,
};

// Class ids the engine resolves by name itself.
constexpr int kSkinClassGlobals = kClass_Globals;
constexpr int kSkinClassDocumentation = kClass_Documentation;
constexpr int kSkinClassSysMetrics = kClass_SysMetrics;
constexpr int kSkinClassWindow = kClass_WINDOW;

constexpr int kSkinPropAlphaLevel = kProp_ALPHALEVEL;

// Every class, part, state and property number lies below its limit here (checked
// against the tables), so that a property key can hold the four in separate bit fields.
constexpr int kSkinClassLimit = 64;
constexpr int kSkinPartLimit = 64;
constexpr int kSkinStateLimit = 64;
constexpr int kSkinPropertyLimit = 16384;

// Class number 1-30, or 0.
int LookupClassId(std::u16string_view className);
// Part number within the class, or 0 (also for a class without parts or no class).
int LookupPartId(std::u16string_view className, std::u16string_view partName);
// State number within the named state set, or 0.
int LookupStateId(std::u16string_view setName, std::u16string_view stateName);
// Property number, or 0. On a match the value kind is written to *kind; on no match
// *kind is left as it was.
int LookupPropertyId(std::u16string_view propertyName, SkinValueType* kind);
// Number of the word in the enumerated property's list (from 0), or -1, also when the
// property is not of kind Enum.
int LookupEnumValue(std::u16string_view propertyName, std::u16string_view word);

// Reverse lookups, spelled as in the tables; empty when the number names nothing.
std::string_view SkinClassName(int classId);
std::string_view SkinPartName(int classId, int partId);
// The state set is the part's name when partId is not 0, else the class's name.
std::string_view SkinStateName(int classId, int partId, int stateId);
std::string_view SkinPropertyName(int propertyId);
// Word number `value` of the enumerated property's list; empty past its end or when the
// property is not an enumeration.
std::string_view SkinEnumWord(std::u16string_view propertyName, int value);
// Kind of a property number; None when the number names no property.
SkinValueType SkinPropertyKind(int propertyId);
// Name of a value kind ("String", "Int", ...); empty for None or an unknown code.
std::string_view SkinValueTypeName(SkinValueType kind);

// Section name as a dump prints it: CLASS, then .PART when there is a part, then (STATE)
// when there is a state. A number that names nothing is printed as a number.
std::string SkinSectionName(int classId, int partId, int stateId);

// Sizes of the tables, for tests and tools.
struct SkinVocabularySizes {
  size_t classes, parts, stateSets, states, properties, enumerations;
};
SkinVocabularySizes GetSkinVocabularySizes();
