// Named numbers of the skin's properties, made from the one property list: code names a
// property as kProp_NAME (the vocabulary's own spelling) and never writes its number.
#pragma once

enum SkinPropertyId : int {
#define VK_PROPERTY(number, kind, name) kProp_##name = number,
#include "skin_properties.def"
};

// The first of the 31 system colour properties (SCROLLBAR, ...); the colour of system
// colour index i is property kProp_FIRSTSYSCOLOR + i, as the list's rows show.
constexpr int kProp_FIRSTSYSCOLOR = kProp_SCROLLBAR;
static_assert(kProp_MENUBAR - kProp_SCROLLBAR == 30, "the 31 system colours are numbered in a row");
