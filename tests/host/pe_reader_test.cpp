// The PE resource reader against modules from our own writer, and against hostile bytes:
// every failure must be reported, and nothing outside the input may be read (the inputs
// are exact-size heap copies, so AddressSanitizer sees any stray read).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pe_reader.h"
#include "pe_writer.h"

namespace {

// Copies the characters without a terminating zero, so a resource made from "png!" holds exactly 4
// bytes and one made from "" holds none.
std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The mix is deliberate: unsorted input, type and name spellings that differ only in case, numeric
// and named keys, one non-zero language and one empty resource. Once written, PNG/BLUE_BUTTON_PNG
// comes first in directory order, and the damage functions rely on that when they follow entry 0.
// A change here also changes the expected order list further down.
std::vector<PeResource> SampleResources() {
  return {
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"THEMES_INI"), 0, Bytes("themes")},
      {PeResourceKey::Name(u"textfile"), PeResourceKey::Name(u"normal_ini"), 0, Bytes("normal")},
      {PeResourceKey::Name(u"PNG"), PeResourceKey::Name(u"BLUE_BUTTON_PNG"), 0, Bytes("png!")},
      {PeResourceKey::Id(kPeResourceTypeBitmap), PeResourceKey::Name(u"ABC"), 0, Bytes("bmp")},
      {PeResourceKey::Id(kPeResourceTypeBitmap), PeResourceKey::Id(7), 0, Bytes("seven")},
      {PeResourceKey::Id(kPeResourceTypeBitmap), PeResourceKey::Name(u"A"), 0x409, Bytes("")},
  };
}

std::vector<uint8_t> SampleModule(PeMachine machine = PeMachine::kAmd64) {
  std::string error;
  // A failed write shows up as a non-empty error. The check is an EXPECT because gtest's ASSERT
  // macros cannot be used in a function that returns a value.
  std::vector<uint8_t> image = WritePeResourceModule(SampleResources(), machine, error);
  EXPECT_EQ("", error);
  return image;
}

// Reads through memcpy because header fields need not be aligned inside the vector. There is no
// bounds check: the caller must make sure that at + 4 lies within b.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);  // the host is little-endian, as the format
  return v;
}
// Overwrites four bytes in place under the same precondition as Get32; the vector does not grow.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
void Set16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }

// Where things are in a module from our writer (one section, .rsrc).
struct Layout {
  // All five are file offsets, not addresses in the loaded image. They are worked out once from
  // intact bytes, so a Layout has to be built before the damage it helps to place.
  size_t peAt, optionalAt, resourceSlotAt, sectionAt, rsrcAt;
  explicit Layout(const std::vector<uint8_t>& b) {
    peAt = Get32(b, 0x3C);
    // The signature takes 4 bytes and the file header 20, hence 24.
    optionalAt = peAt + 24;
    // The magic 0x020B marks PE32+, whose data directories start 112 bytes into the optional
    // header; in PE32 they start at 96. The resource directory has index 2 and each slot is 8
    // bytes, which adds 16.
    resourceSlotAt = optionalAt + (b[optionalAt] == 0x0B && b[optionalAt + 1] == 0x02 ? 112 : 96) + 16;
    // The section table follows the optional header, whose size is a 16-bit field at peAt + 20; it
    // is put together from two bytes, low one first.
    sectionAt = optionalAt + (b[peAt + 20] | (b[peAt + 21] << 8));
    // Offset 20 of a section header holds the file position of its raw data. Only the first
    // section is looked at, which is enough for a module with one.
    rsrcAt = Get32(b, sectionAt + 20);
  }
  // File offset of entry `index` of the directory at section offset `dir`.
  size_t Entry(size_t dir, size_t index) const { return rsrcAt + dir + 16 + 8 * index; }
  // Section offset of the directory or data entry an entry points at.
  size_t Target(const std::vector<uint8_t>& b, size_t entry) const {
    // The top bit only says whether the target is a subdirectory, so it is masked off to leave the
    // offset.
    return Get32(b, entry + 4) & 0x7FFFFFFF;
  }
  // File offset of the first language entry of the first name of the first type.
  size_t FirstLanguageEntry(const std::vector<uint8_t>& b) const {
    // Goes down the tree by entry 0 at each level: the root's first type gives the name directory,
    // and its first name gives the language directory. In the sample module this ends at
    // PNG/BLUE_BUTTON_PNG.
    const size_t names = Target(b, Entry(0, 0));
    const size_t languages = Target(b, Entry(names, 0));
    return Entry(languages, 0);
  }
};

// `keep`, when given, keeps the copy alive for the caller's look-ups.
PeReadError ReadCopy(const std::vector<uint8_t>& image, PeResourceReader& reader,
                     std::unique_ptr<uint8_t[]>* keep = nullptr) {
  // An exact-size heap copy: one byte past it is outside any allocation.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[image.size() ? image.size() : 1]);
  if (!image.empty()) std::memcpy(copy.get(), image.data(), image.size());
  // Empty input goes in as a null pointer with size 0, so the reader has to cope with that pair
  // too.
  const PeReadError e = reader.Read(image.empty() ? nullptr : copy.get(), image.size());
  // Checked after every read, whatever its result. An entry with a data error must expose no
  // pointer, and any other must lie wholly between the start and the end of the copy.
  for (const PeResourceEntry& entry : reader.Entries()) {
    if (entry.dataError != PeReadError::kNone) {
      EXPECT_EQ(nullptr, entry.data.data);
      continue;
    }
    EXPECT_GE(entry.data.data, copy.get());
    EXPECT_LE(entry.data.data + entry.data.size, copy.get() + image.size());
  }
  // The entries point into the copy. Without `keep` it is freed on return, and the caller may then
  // look only at counts and error codes, not at entry data.
  if (keep) *keep = std::move(copy);
  return e;
}

// Keeps a missing resource apart from one that exists with no bytes: the first gives "<absent>",
// the second an empty string.
std::string Text(SkinBytes b) { return b ? std::string(b.data, b.data + b.size) : "<absent>"; }

class PeReaderRoundTrip : public testing::TestWithParam<PeMachine> {};

TEST_P(PeReaderRoundTrip, FindsEveryResourceWithoutRegardToCase) {
  const std::vector<uint8_t> image = SampleModule(GetParam());
  PeResourceReader reader;
  // Reads the vector directly instead of a copy; `image` outlives the reader's use, so the views
  // returned by Find stay valid.
  ASSERT_EQ(PeReadError::kNone, reader.Read(image.data(), image.size()));
  EXPECT_EQ(GetParam() == PeMachine::kAmd64, reader.Is64());
  EXPECT_EQ(GetParam() == PeMachine::kAmd64 ? 0x8664 : 0x14C, reader.Machine());
  EXPECT_EQ("themes", Text(reader.Find(PeResourceKey::Name(u"TextFile"), u"themes_ini")));
  EXPECT_EQ("normal", Text(reader.Find(PeResourceKey::Name(u"TEXTFILE"), u"Normal_Ini")));
  EXPECT_EQ("png!", Text(reader.Find(PeResourceKey::Name(u"png"), u"blue_button_png")));
  EXPECT_EQ("bmp", Text(reader.Find(PeResourceKey::Id(2), u"abc")));
  // A zero-length resource must still be found, so the result is an empty string and not
  // "<absent>".
  EXPECT_EQ("", Text(reader.Find(PeResourceKey::Id(2), u"A")));
  // ABC exists, but under the bitmap type: a name must match within its own type. The next two
  // look-ups try a type that is not there and a name that is only a prefix of a stored one.
  EXPECT_EQ("<absent>", Text(reader.Find(PeResourceKey::Name(u"PNG"), u"ABC")));
  EXPECT_EQ("<absent>", Text(reader.Find(PeResourceKey::Id(3), u"ABC")));
  EXPECT_EQ("<absent>", Text(reader.Find(PeResourceKey::Name(u"TEXTFILE"), u"THEMES_IN")));
}

// The loader searches names in upper case and in order: the writer stores them so.
TEST_P(PeReaderRoundTrip, WriterStoresUpperCaseNamesInTheFormatsOrder) {
  const std::vector<uint8_t> image = SampleModule(GetParam());
  PeResourceReader reader;
  ASSERT_EQ(PeReadError::kNone, reader.Read(image.data(), image.size()));
  std::vector<std::string> order;
  // Turns each entry into type/name/language, with a "#" before numeric keys, so that one vector
  // comparison checks spelling and order together.
  for (const PeResourceEntry& e : reader.Entries()) {
    std::string s;
    for (const PeResourceKey* k : {&e.type, &e.name}) {
      if (k->isName) s += std::string(k->name.begin(), k->name.end());
      else s += "#" + std::to_string(k->id);
      s += "/";
    }
    order.push_back(s + std::to_string(e.language));
  }
  // Named keys come before numeric ones at each level, names sort by their upper-case text, and a
  // shorter name precedes a longer one it begins: A, then ABC, then #7. The language 0x409 prints
  // as 1033.
  const std::vector<std::string> expected = {
      "PNG/BLUE_BUTTON_PNG/0", "TEXTFILE/NORMAL_INI/0", "TEXTFILE/THEMES_INI/0",
      "#2/A/1033",             "#2/ABC/0",              "#2/#7/0"};
  EXPECT_EQ(expected, order);
}

INSTANTIATE_TEST_SUITE_P(Machines, PeReaderRoundTrip,
                         testing::Values(PeMachine::kAmd64, PeMachine::kI386),
                         [](const auto& info) {
                           return info.param == PeMachine::kAmd64 ? "Pe32Plus" : "Pe32";
                         });

// ODD is given first in language 0x409 and then in language 0. The look-up must return the
// language 0 data, as the lower number is stored first, and the four resources give three entries
// because a name counts once. The last look-up swaps the case of accented letters, so folding must
// reach beyond ASCII.
TEST(PeReaderNames, FirstLanguageIsTheResourceAndOddLengthNamesRead) {
  std::vector<PeResource> resources = {
      {PeResourceKey::Name(u"T"), PeResourceKey::Name(u"ODD"), 0x409, Bytes("us")},
      {PeResourceKey::Name(u"T"), PeResourceKey::Name(u"ODD"), 0, Bytes("neutral")},
      {PeResourceKey::Name(u"T"), PeResourceKey::Name(u"X"), 0, Bytes("x")},
      {PeResourceKey::Name(u"T"), PeResourceKey::Name(u"ÄÖÜ_é"), 0, Bytes("latin")},
  };
  std::string error;
  const std::vector<uint8_t> image = WritePeResourceModule(resources, PeMachine::kAmd64, error);
  PeResourceReader reader;
  std::unique_ptr<uint8_t[]> keep;
  ASSERT_EQ(PeReadError::kNone, ReadCopy(image, reader, &keep));
  EXPECT_EQ("neutral", Text(reader.Find(PeResourceKey::Name(u"t"), u"odd")));
  EXPECT_EQ("x", Text(reader.Find(PeResourceKey::Name(u"t"), u"x")));
  EXPECT_EQ("latin", Text(reader.Find(PeResourceKey::Name(u"t"), u"äöü_É")));
  EXPECT_EQ(3u, reader.Entries().size());
}

TEST(PeWriter, RefusesDuplicatesAndKeepsAnEmptyModuleReadable) {
  // The same string serves both writes. The second expects it to be empty, so the writer has to
  // clear the message left by the refused duplicate.
  std::string error;
  // The two resources differ only in the case of type and name and share language 0, so they
  // collide once names are folded to upper case.
  EXPECT_TRUE(WritePeResourceModule(
                  {{PeResourceKey::Name(u"T"), PeResourceKey::Name(u"a_png"), 0, {}},
                   {PeResourceKey::Name(u"t"), PeResourceKey::Name(u"A_PNG"), 0, {}}},
                  PeMachine::kAmd64, error)
                  .empty());
  EXPECT_EQ("two resources named A_PNG of type t", error);

  const std::vector<uint8_t> empty = WritePeResourceModule({}, PeMachine::kI386, error);
  EXPECT_EQ("", error);
  PeResourceReader reader;
  EXPECT_EQ(PeReadError::kNone, ReadCopy(empty, reader));
  EXPECT_TRUE(reader.Entries().empty());
}

// One hostile change to a good module, and the error it must give.
struct HostileCase {
  const char* name;
  // For damage to the headers or the tree this is the result of the whole read; for damage to one
  // resource it is that entry's dataError, while the read itself succeeds.
  PeReadError expected;
  // Edits the module in place and may also shorten or replace it. The table entries capture
  // nothing, so a plain function pointer can hold them.
  void (*damage)(std::vector<uint8_t>&);
};

// Each row runs on both a PE32+ and a PE32 module, so positions that depend on the headers are
// taken from Layout and not written as constants.
const HostileCase kHostileCases[] = {
    {"Empty", PeReadError::kTruncated, [](std::vector<uint8_t>& b) { b.clear(); }},
    {"OneByte", PeReadError::kTruncated, [](std::vector<uint8_t>& b) { b.resize(1); }},
    {"MzOnly", PeReadError::kTruncated, [](std::vector<uint8_t>& b) { b.resize(2); }},
    {"NotMz", PeReadError::kNotMz, [](std::vector<uint8_t>& b) { b = Bytes("[File.Normal]\r\n"); }},
    {"LfanewPastEnd", PeReadError::kTruncated,
     [](std::vector<uint8_t>& b) { Set32(b, 0x3C, 0xFFFFFFFC); }},
    {"NoPeSignature", PeReadError::kNotPe, [](std::vector<uint8_t>& b) { b[Layout(b).peAt + 1] = 'X'; }},
    {"UnknownMagic", PeReadError::kBadOptionalHeader,
     [](std::vector<uint8_t>& b) { Set16(b, Layout(b).optionalAt, 0x107); }},
    {"OptionalHeaderPastEnd", PeReadError::kBadOptionalHeader,
     [](std::vector<uint8_t>& b) { Set16(b, Layout(b).peAt + 20, 0xFFFF); }},
    {"TooManySections", PeReadError::kBadSectionTable,
     [](std::vector<uint8_t>& b) { Set16(b, Layout(b).peAt + 6, 0xFFFF); }},
    {"ResourceInNoSection", PeReadError::kResourceOutside,
     [](std::vector<uint8_t>& b) { Set32(b, Layout(b).resourceSlotAt, 0x7FFFF000); }},
    {"SectionRawDataPastEnd", PeReadError::kResourceOutside,
     [](std::vector<uint8_t>& b) { Set32(b, Layout(b).sectionAt + 20, 0xFFFFFE00); }},
    {"RootCountPastEnd", PeReadError::kBadDirectory,
     [](std::vector<uint8_t>& b) {
       // As many entries as the section could hold, but no room left for the header.
       const Layout l(b);
       Set16(b, l.rsrcAt + 12, 0);
       // Offset 16 of the section header is the raw size and each entry takes 8 bytes. With a raw
       // size of 512 the count would be 64: the entries alone fill all 512 bytes, and the 16-byte
       // directory header pushes the last two past the end.
       Set16(b, l.rsrcAt + 14, uint16_t(Get32(b, l.sectionAt + 16) / 8));
     }},
    {"RootCountBeyondSection", PeReadError::kTooManyEntries,
     [](std::vector<uint8_t>& b) { Set16(b, Layout(b).rsrcAt + 14, 0xFFFF); }},
    {"TypePointsAtRoot", PeReadError::kDirectoryLoop,
     [](std::vector<uint8_t>& b) { Set32(b, Layout(b).Entry(0, 0) + 4, 0x80000000); }},
    {"TwoTypesShareANameDirectory", PeReadError::kDirectoryLoop,
     [](std::vector<uint8_t>& b) {
       const Layout l(b);
       // Points the second type at the first type's name directory. There is no real cycle here,
       // but the directory is reached twice, and that must be reported as a loop as well.
       Set32(b, l.Entry(0, 1) + 4, Get32(b, l.Entry(0, 0) + 4));
     }},
    {"TypePointsAtData", PeReadError::kBadDirectory,
     [](std::vector<uint8_t>& b) { Set32(b, Layout(b).Entry(0, 0) + 4, 0x10); }},
    {"TypeDirectoryPastEnd", PeReadError::kBadDirectory,
     [](std::vector<uint8_t>& b) { Set32(b, Layout(b).Entry(0, 0) + 4, 0xFFFFFFFF); }},
    {"LanguagePointsAtDirectory", PeReadError::kTooDeep,
     [](std::vector<uint8_t>& b) {
       const Layout l(b);
       const size_t e = l.FirstLanguageEntry(b);
       // Setting the top bit turns the data entry into a subdirectory, which would be a fourth
       // level below type, name and language.
       Set32(b, e + 4, Get32(b, e + 4) | 0x80000000);
     }},
    {"NamePastEnd", PeReadError::kBadName,
     [](std::vector<uint8_t>& b) { Set32(b, Layout(b).Entry(0, 0), 0xFFFFFFF0); }},
    {"NameLengthPastEnd", PeReadError::kBadName,
     [](std::vector<uint8_t>& b) {
       const Layout l(b);
       // The masked value is the section offset of the name's 16-bit length. A length of 0xFFFF
       // characters means 131070 bytes of text, far more than the section holds.
       Set16(b, l.rsrcAt + (Get32(b, l.Entry(0, 0)) & 0x7FFFFFFF), 0xFFFF);
     }},
    {"DataEntryPastEnd", PeReadError::kBadDirectory,
     [](std::vector<uint8_t>& b) { Set32(b, Layout(b).FirstLanguageEntry(b) + 4, 0x7FFFFFF8); }},
};

class PeReaderHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(PeReaderHostile, ReportsTheFaultAndReadsNothingOutside) {
  for (PeMachine machine : {PeMachine::kAmd64, PeMachine::kI386}) {
    std::vector<uint8_t> image = SampleModule(machine);
    GetParam().damage(image);
    PeResourceReader reader;
    // The second ReadCopy runs only when the comparison fails, since gtest evaluates the streamed
    // message only then.
    EXPECT_EQ(GetParam().expected, ReadCopy(image, reader)) << PeReadErrorText(ReadCopy(image, reader));
    // A failed read must leave nothing behind, not even the entries that came before the fault.
    EXPECT_TRUE(reader.Entries().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PeReaderHostile, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage to one resource's data: that resource alone is unreadable, as with the
// platform's loader; the tree and every other resource read as before.
const HostileCase kOneResourceCases[] = {
    {"DataSizePastEnd", PeReadError::kDataOutside,
     [](std::vector<uint8_t>& b) {
       const Layout l(b);
       // Target gives the section offset of the data entry, so rsrcAt is added to get a file
       // offset. The entry starts with the data's address, and its size follows 4 bytes later.
       Set32(b, l.rsrcAt + l.Target(b, l.FirstLanguageEntry(b)) + 4, 0xFFFFFFFF);
     }},
    {"DataAddressWraps", PeReadError::kDataOutside,
     [](std::vector<uint8_t>& b) {
       const Layout l(b);
       // Here the address itself is replaced. It is relative to the loaded image and not to the
       // section, so the reader must map it through the section table before it can use it.
       Set32(b, l.rsrcAt + l.Target(b, l.FirstLanguageEntry(b)), 0xFFFFFFF0);
     }},
    {"DataAddressInNoSection", PeReadError::kDataOutside,
     [](std::vector<uint8_t>& b) {
       const Layout l(b);
       Set32(b, l.rsrcAt + l.Target(b, l.FirstLanguageEntry(b)), 0x7FFF0000);
     }},
};

class PeReaderOneResource : public testing::TestWithParam<HostileCase> {};

TEST_P(PeReaderOneResource, OnlyThatResourceFails) {
  for (PeMachine machine : {PeMachine::kAmd64, PeMachine::kI386}) {
    const std::vector<uint8_t> good = SampleModule(machine);
    PeResourceReader goodReader;
    // Both buffers have to live until the end of the loop body, because the byte comparison below
    // reads through the entries of both readers.
    std::unique_ptr<uint8_t[]> goodBytes;
    ASSERT_EQ(PeReadError::kNone, ReadCopy(good, goodReader, &goodBytes));

    std::vector<uint8_t> image = good;
    GetParam().damage(image);
    PeResourceReader reader;
    std::unique_ptr<uint8_t[]> keep;
    ASSERT_EQ(PeReadError::kNone, ReadCopy(image, reader, &keep));
    // This is an ASSERT because the code below indexes both entry lists with the same numbers.
    ASSERT_EQ(goodReader.Entries().size(), reader.Entries().size());
    // The first resource in directory order is the damaged one.
    const PeResourceEntry& damaged = reader.Entries()[0];
    EXPECT_EQ(GetParam().expected, damaged.dataError);
    EXPECT_FALSE(damaged.data);
    // The look-up by name must treat the damaged resource as absent. Using name.name is enough
    // because this entry has a text name and not a number.
    EXPECT_FALSE(reader.Find(damaged.type, damaged.name.name));
    for (size_t i = 1; i < reader.Entries().size(); ++i) {
      const PeResourceEntry& e = reader.Entries()[i];
      const PeResourceEntry& g = goodReader.Entries()[i];
      EXPECT_EQ(PeReadError::kNone, e.dataError);
      EXPECT_EQ(std::string(g.data.data, g.data.data + g.data.size),
                std::string(e.data.data, e.data.data + e.data.size));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PeReaderOneResource, testing::ValuesIn(kOneResourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every prefix of a good module, and every single byte of its headers and directory set
// to a hostile value: a read either fails with no entries, or every entry it gives views
// bytes inside the input (ReadCopy checks that) and a prefix's entries are the whole
// module's, byte for byte, except those whose data the cut removed. Under
// AddressSanitizer any read outside the input stops the run as well.
void ExpectConsistentRead(PeReadError error, const PeResourceReader& reader) {
  // Success with no entries is accepted here; only a failure that leaves entries behind is wrong.
  if (error != PeReadError::kNone) {
    EXPECT_TRUE(reader.Entries().empty()) << PeReadErrorText(error);
  }
  // The limit holds for every outcome, so a damaged count cannot make the list grow without bound.
  EXPECT_LE(reader.Entries().size(), kMaxPeResourceEntries);
}

TEST(PeReaderHostileTree, EveryTruncationAndByteChangeStaysInside) {
  for (PeMachine machine : {PeMachine::kAmd64, PeMachine::kI386}) {
    const std::vector<uint8_t> image = SampleModule(machine);
    PeResourceReader whole;
    ASSERT_EQ(PeReadError::kNone, whole.Read(image.data(), image.size()));
    // Counts the prefixes that could be read. If every one failed, the comparisons in the loop
    // would not run at all, and the check after it catches that.
    size_t prefixesRead = 0;
    for (size_t n = 0; n < image.size(); ++n) {
      PeResourceReader reader;
      std::unique_ptr<uint8_t[]> keep;
      const PeReadError error =
          ReadCopy(std::vector<uint8_t>(image.begin(), image.begin() + ptrdiff_t(n)), reader, &keep);
      ExpectConsistentRead(error, reader);
      if (error != PeReadError::kNone) continue;
      ++prefixesRead;
      ASSERT_EQ(whole.Entries().size(), reader.Entries().size()) << "prefix " << n;
      for (size_t i = 0; i < reader.Entries().size(); ++i) {
        const PeResourceEntry& e = reader.Entries()[i];
        const PeResourceEntry& w = whole.Entries()[i];
        // The file offset just past the resource's data in the whole module. For data at 1024 with
        // 4 bytes it is 1028: a prefix of 1027 bytes must report a data error, one of 1028 must
        // not.
        const size_t end = size_t(w.data.data - image.data()) + w.data.size;
        // Data the cut reached is unreadable; all other data is unchanged.
        EXPECT_EQ(end > n, e.dataError != PeReadError::kNone) << "prefix " << n << " entry " << i;
        if (e.dataError == PeReadError::kNone) {
          EXPECT_EQ(Text(w.data), Text(e.data)) << "prefix " << n << " entry " << i;
        }
      }
    }
    // Cutting into the resource data leaves the tree readable.
    EXPECT_GT(prefixesRead, 0u);

    const size_t rsrcAt = Layout(image).rsrcAt;
    // Covers the first 0x200 bytes of the file and the first 0x200 of the resource section,
    // leaving out what lies between them.
    for (size_t at = 0; at < rsrcAt + 0x200 && at < image.size(); ++at) {
      if (at >= 0x200 && at < rsrcAt) continue;  // header padding
      // The values clear or fill a byte and set it to either side of its top bit. In the last byte
      // of a directory field that bit is the subdirectory or text-name flag.
      for (uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xFF)}) {
        // A fresh copy for each value, so just one byte differs from the good module at a time.
        std::vector<uint8_t> damaged = image;
        damaged[at] = value;
        PeResourceReader reader;
        // The reader is passed by reference, so its entries are examined after ReadCopy has filled
        // it, whichever argument is evaluated first.
        ExpectConsistentRead(ReadCopy(damaged, reader), reader);
      }
    }
  }
}

}  // namespace
