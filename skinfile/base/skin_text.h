// Character rules shared by the readers of the skin definition text: what counts as
// white space, how letters fold, and the one conversion to UTF-8 the tools need.
#pragma once

#include <string>
#include <string_view>

// White space of the definition text: tab to carriage return, space, no-break space, and
// above U+00FF the Unicode space separators the platform's classification marks as space.
constexpr bool IsSkinSpace(char16_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0x100) return c == 0xA0;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// Only the ASCII letters change case; every other unit stays as it is.
constexpr char16_t ToUpperAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// Whole-string comparison in which ASCII letters match without regard to case and every
// other unit must be identical. `ascii` is a vocabulary name, plain ASCII.
constexpr bool EqualsIgnoreAsciiCase(std::u16string_view text, std::string_view ascii) {
  if (text.size() != ascii.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (ToUpperAscii(text[i]) != ToUpperAscii(char16_t(static_cast<unsigned char>(ascii[i]))))
      return false;
  }
  return true;
}

inline std::u16string_view TrimSkinSpace(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSkinSpace(s[b])) ++b;
  while (e > b && IsSkinSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string SkinToUtf8(std::u16string_view text);
// Plain ASCII to UTF-16, for names and literals.
std::u16string SkinFromAscii(std::string_view text);
