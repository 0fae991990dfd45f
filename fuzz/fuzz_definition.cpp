// Arbitrary UTF-16 text as a skin definition, then the refresh of the skin's system
// metrics and lookups through the accessors of every class.
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "metrics.h"
#include "schema.h"
#include "schema_names.h"
#include "text_source.h"

namespace {

const char16_t* const kClasses[] = {u"GLOBALS", u"SYSMETRICS", u"WINDOW", u"BUTTON", u"DOCUMENTATION"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int part = input.TakeInt(0, 40), state = input.TakeInt(0, 20), property = input.TakeInt(0, 5010);
  FixedScreen screen(120, 134);
  CSkinManagerSchema schema(std::make_shared<TextSource>(input.RestAsUtf16()), screen);
  schema.ReadProperties();
  const FixedSystemInfo system;
  RefreshSchemaMetrics(schema, system);
  for (const char16_t* name : kClasses) {
    CSkinManagerClass* cls = schema.GetClass(name);
    if (cls == nullptr) continue;
    cls->GetColor(part, state, property, 0);
    cls->GetInt(part, state, property, 0);
    cls->GetRect(part, state, property, 0, 0, 0, 0);
    cls->GetString(part, state, property, u"");
    cls->GetBool(part, state, property, false);
    cls->GetColor(part, state, property, 0);  // cached now
  }
  SkinLogFont font;
  schema.GetFontProperty(LookupClassId(u"SYSMETRICS"), 0, 0, property, font);
  return 0;
}
