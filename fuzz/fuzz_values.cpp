// Arbitrary value text for each of the nine value kinds.
#include "fuzz_input.h"
#include "property_value.h"
#include "schema_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int kind = input.TakeInt(0, 10);
  // Enumerations need a property whose words the parser looks up.
  static const char16_t* const kNames[] = {u"BGTYPE", u"SIZINGTYPE", u"IMAGELAYOUT", u"VALIGN", u"TEXTCOLOR"};
  const char16_t* name = kNames[input.TakeInt(0, 4)];
  FixedScreen screen(input.TakeBool() ? 96 : 120, 1);
  ParsePropertyValue(name, SkinValueType(kind), input.RestAsUtf16(), screen);
  return 0;
}
