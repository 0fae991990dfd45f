/*
 * Suggests the vocabulary name closest to a misspelt one. The list functions ask the lookups of
 * schema_names for one number after another and gather the names they give; NearestSkinName takes
 * such a list, drops the blanks from the written name and measures candidates with
 * SkinEditDistance. Property and class lists are built on first use and kept, while part, state
 * and enumeration lists are made afresh on each call.
 */
#include "name_suggestion.h"

#include <algorithm>

#include "schema_names.h"
#include "skin_text.h"

namespace {

// The highest property number of the vocabulary is below this; names are looked up by
// number so that the list follows the table whatever its layout.
constexpr int kPropertyNumberLimit = 10000;

}  // namespace

size_t SkinEditDistance(std::u16string_view a, std::string_view b) {
  // Optimal string alignment over three rolling rows.
  const size_t n = a.size(), m = b.size();
  // Row i needs row i - 1 for insertion, deletion and substitution, and row i - 2 (`before`) for a
  // swap of neighbours.
  std::vector<size_t> before(m + 1), previous(m + 1), current(m + 1);
  for (size_t j = 0; j <= m; ++j) previous[j] = j;
  const auto same = [&](size_t i, size_t j) {
    return ToUpperAscii(a[i]) == ToUpperAscii(char16_t(static_cast<unsigned char>(b[j])));
  };
  for (size_t i = 1; i <= n; ++i) {
    current[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      const size_t cost = same(i - 1, j - 1) ? 0 : 1;
      size_t best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // For "ba" against "AB" the ordinary edits give 2, and this step lowers it to before[0] + 1
      // = 1.
      if (i > 1 && j > 1 && same(i - 1, j - 2) && same(i - 2, j - 1))
        best = std::min(best, before[j - 2] + 1);
      current[j] = best;
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[m];
}

std::string_view NearestSkinName(std::u16string_view written,
                                 const std::vector<std::string_view>& candidates) {
  std::u16string compact;
  for (char16_t c : written)
    if (c != u' ') compact.push_back(c);
  if (compact.empty()) return {};
  // Ten units allow 3 edits; two units still allow 1.
  const size_t limit = std::max<size_t>(1, compact.size() / 3);
  std::string_view best;
  // Starting one above the limit lets a candidate at exactly the limit pass the strict comparison
  // below.
  size_t bestDistance = limit + 1;
  for (std::string_view candidate : candidates) {
    // The distance is at least the difference in length: skip what cannot win.
    const size_t gap = candidate.size() > compact.size() ? candidate.size() - compact.size()
                                                         : compact.size() - candidate.size();
    if (gap >= bestDistance) continue;
    const size_t d = SkinEditDistance(compact, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

const std::vector<std::string_view>& SkinPropertyNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    // Property numbers may have gaps, so an empty name is skipped here instead of ending the list.
    for (int id = 1; id < kPropertyNumberLimit; ++id) {
      const std::string_view name = SkinPropertyName(id);
      if (!name.empty()) out.push_back(name);
    }
    return out;
  }();
  return names;
}

const std::vector<std::string_view>& SkinClassNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (int id = 1; !SkinClassName(id).empty(); ++id) out.push_back(SkinClassName(id));
    return out;
  }();
  return names;
}

std::vector<std::string_view> SkinPartNames(int classId) {
  std::vector<std::string_view> out;
  // Part numbers run from 1 without gaps, so the first empty name marks the end.
  for (int id = 1; !SkinPartName(classId, id).empty(); ++id) out.push_back(SkinPartName(classId, id));
  return out;
}

std::vector<std::string_view> SkinStateNames(int classId, int partId) {
  std::vector<std::string_view> out;
  for (int id = 1; !SkinStateName(classId, partId, id).empty(); ++id)
    out.push_back(SkinStateName(classId, partId, id));
  return out;
}

std::vector<std::string_view> SkinEnumWords(std::u16string_view propertyName) {
  std::vector<std::string_view> out;
  for (int v = 0; !SkinEnumWord(propertyName, v).empty(); ++v) out.push_back(SkinEnumWord(propertyName, v));
  return out;
}
