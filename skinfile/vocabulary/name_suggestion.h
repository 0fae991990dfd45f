// "Did you mean": the vocabulary name nearest to a name a skin author wrote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Edit distance with adjacent transpositions counted as one edit (so "BorderSzie" is one
// edit from BORDERSIZE); ASCII letters compare without regard to case.
size_t SkinEditDistance(std::u16string_view a, std::string_view b);

// The candidate nearest to `written`, or empty when none is near enough to be a likely
// typo: at most a third of the written length in edits (at least one). Ties go to the
// earlier candidate. Blanks in `written` are ignored, since names never hold them.
std::string_view NearestSkinName(std::u16string_view written,
                                 const std::vector<std::string_view>& candidates);

// Candidate lists from the vocabulary, in table order.
const std::vector<std::string_view>& SkinPropertyNames();
const std::vector<std::string_view>& SkinClassNames();
std::vector<std::string_view> SkinPartNames(int classId);
// States of the set a header names: the part's when partId is not 0, else the class's.
std::vector<std::string_view> SkinStateNames(int classId, int partId);
std::vector<std::string_view> SkinEnumWords(std::u16string_view propertyName);
