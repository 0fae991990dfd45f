// A schema read a second time from a changed text holds exactly what the new text says:
// nothing of the first text survives, in the records, the accessors' caches or the
// alpha rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caching_source.h"
#include "schema.h"
#include "skin_text.h"

namespace {

// Definition lines that a test can replace between reads; images kept as the container
// keeps its own.
class RewritableSource : public CachingSkinSource {
 public:
  void SetText(std::vector<std::u16string> lines) {
    lines_ = std::move(lines);
    next_ = 0;
  }
  bool ReadLine(std::u16string& line) override {
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }
  int loads = 0;

 protected:
  // Every image is one 32-bit pixel, half transparent.
  std::shared_ptr<CSkinImage> DecodeImage(std::u16string_view) override {
    ++loads;
    auto image = std::make_unique<CSkinImage>();
    SkinBitmap pixel;
    pixel.width = pixel.height = 1;
    pixel.pixels = {0x80FF0000u};
    image->SetBitmap(std::move(pixel), true);
    return image;
  }

 private:
  std::vector<std::u16string> lines_;
  size_t next_ = 0;
};

constexpr int kButtonClass = kClass_BUTTON;
constexpr int kBorderSizeProperty = kProp_BORDERSIZE;
constexpr int kTextColorProperty = kProp_TEXTCOLOR;

const FixedScreen kScreen(96, 1);

struct Fixture {
  std::shared_ptr<RewritableSource> source = std::make_shared<RewritableSource>();
  CSkinManagerSchema schema{source, kScreen};
};

TEST(SchemaSecondRead, RemovedKeyIsAbsent) {
  Fixture f;
  f.source->SetText({u"[Button]", u"BORDERSIZE=3", u"TEXTCOLOR=1 2 3"});
  f.schema.ReadProperties();
  f.source->SetText({u"[Button]", u"TEXTCOLOR=4 5 6"});
  f.schema.ReadProperties();

  int32_t border = -1;
  EXPECT_EQ(kSkinAbsent,
            f.schema.GetIntProperty(kButtonClass, 0, 0, kBorderSizeProperty, border));
  SkinColor color = 0;
  EXPECT_EQ(kSkinOk, f.schema.GetColorProperty(kButtonClass, 0, 0, kTextColorProperty, color));
  EXPECT_EQ(SkinRgb(4, 5, 6), color);
  EXPECT_EQ(1u, f.schema.PropertyCount());
}

TEST(SchemaSecondRead, AccessorAnswersFromTheNewText) {
  Fixture f;
  f.source->SetText({u"[Button]", u"BORDERSIZE=3", u"TEXTCOLOR=1 2 3"});
  f.schema.ReadProperties();
  CSkinManagerClass& button = *f.schema.GetClass(u"BUTTON");
  EXPECT_EQ(3, button.GetInt(0, 0, kBorderSizeProperty, -1));
  EXPECT_EQ(SkinRgb(1, 2, 3), button.GetColor(0, 0, kTextColorProperty, kNoColor));
  EXPECT_EQ(-1, button.GetInt(1, 0, 1234, -1));  // an absent mark in the cache

  f.source->SetText({u"[Button]", u"TEXTCOLOR=4 5 6"});
  f.schema.ReadProperties();
  EXPECT_EQ(0u, button.CachedEntries());
  EXPECT_EQ(-1, button.GetInt(0, 0, kBorderSizeProperty, -1));
  EXPECT_EQ(SkinRgb(4, 5, 6), button.GetColor(0, 0, kTextColorProperty, kNoColor));
}

// Images are decoded under the alpha rule of the text being read (ALPHALEVEL): one kept
// from the first read would be drawn under the first text's rule.
TEST(SchemaSecondRead, ImagesAreLoadedAgain) {
  Fixture f;
  f.source->SetText({u"[Button]", u"IMAGEFILE=A.PNG"});
  f.schema.ReadProperties();
  CSkinManagerClass& button = *f.schema.GetClass(u"BUTTON");
  ASSERT_NE(nullptr, button.GetImage(u"A.PNG"));
  ASSERT_NE(nullptr, button.GetImage(u"A.PNG"));
  EXPECT_EQ(1, f.source->loads);

  f.source->SetText({u"[Documentation]", u"ALPHALEVEL=255", u"[Button]", u"IMAGEFILE=A.PNG"});
  f.schema.ReadProperties();
  ASSERT_NE(nullptr, button.GetImage(u"A.PNG"));
  EXPECT_EQ(2, f.source->loads);
}

TEST(SchemaSecondRead, ManyRecordsReadTwice) {
  // 30 classes x 10 properties: more records than the property map's smallest table
  // holds, so clearing it must shrink a grown table without carrying anything over.
  static const char16_t* kClassNames[] = {
      u"Globals", u"Documentation", u"SysMetrics", u"ListBox", u"Dialog", u"WINDOW",
      u"BUTTON", u"REBAR", u"TOOLBAR", u"STATUS", u"MENU", u"LISTVIEW", u"HEADER",
      u"PROGRESS", u"TAB", u"TRACKBAR", u"TOOLTIP", u"TREEVIEW", u"SPIN", u"PAGE",
      u"SCROLLBAR", u"EDIT", u"COMBOBOX", u"CLOCK", u"TRAYNOTIFY", u"TASKBAR",
      u"TASKBAND", u"STARTPANEL", u"EXPLORERBAR", u"MENUBAND"};
  static const char16_t* kLines[] = {
      u"STRING=a", u"INT=1", u"BOOL=TRUE", u"COLOR=1 2 3", u"MARGINS=1,2,3,4",
      u"FILENAME=b", u"SIZE=2", u"POSITION=1,2", u"RECT=1,2,3,4", u"FONT=ARIAL, 8, BOLD"};
  std::vector<std::u16string> lines;
  for (const char16_t* name : kClassNames) {
    lines.push_back(std::u16string(u"[") + name + u"]");
    for (const char16_t* line : kLines) lines.push_back(line);
  }
  Fixture f;
  f.source->SetText(lines);
  f.schema.ReadProperties();
  ASSERT_EQ(300u, f.schema.PropertyCount());

  f.source->SetText(lines);
  f.schema.ReadProperties();
  EXPECT_EQ(300u, f.schema.PropertyCount());

  f.source->SetText({u"[Button]", u"INT=5"});
  f.schema.ReadProperties();
  EXPECT_EQ(1u, f.schema.PropertyCount());
}

TEST(SchemaSecondRead, AlphaRuleFollowsTheNewText) {
  Fixture f;
  f.source->SetText({u"[Documentation]", u"ALPHALEVEL=255"});
  f.schema.ReadProperties();
  EXPECT_FALSE(f.schema.PremultiplyAlpha());
  f.source->SetText({u"[Documentation]", u"ALPHALEVEL=128"});
  f.schema.ReadProperties();
  EXPECT_TRUE(f.schema.PremultiplyAlpha());
}

}  // namespace
