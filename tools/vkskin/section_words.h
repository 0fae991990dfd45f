// The vocabulary words of vkskin's command lines: class, part, state and property given
// by name (any letter case) or by number, "-" or "0" for no part or state.
#pragma once

#include <string>
#include <string_view>

#include "skin_text.h"
#include "vkskin.h"

// A decimal number of at most five digits, so that no conversion can overflow.
bool VkParseNumber(std::string_view s, int& value);

// "-" and "0" stand for no part or no state.
inline bool VkIsNone(const std::string& s) { return s == "-" || s == "0"; }

// A vocabulary word as a name or a number: `byName` looks a name up, `nameOf` tells
// whether a number names something. 0 when it names nothing.
template <typename ByName, typename NameOf>
int VkResolveWord(const std::string& word, ByName byName, NameOf nameOf) {
  int number = 0;
  if (VkParseNumber(word, number)) return nameOf(number).empty() ? 0 : number;
  return byName(SkinFromAscii(word));
}

// The CLASS and PART words of `command`'s line. False, after one error line naming the
// word that names nothing, when either is unknown.
bool VkResolveClassAndPart(const char* command, const std::string& classWord, const std::string& partWord,
                           VkOutput& io, int& classId, int& partId);
