// Reads a compiled extended dialog template (DIALOGEX, as the resource compiler writes
// it into the program) into plain values, so that a test can compare it field by field
// with what the dialog should be. Every read is checked against the resource's size.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A name or an ordinal, as the template stores menus, classes and texts.
struct TemplateName {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::wstring text;  // empty with no ordinal: no name at all
  bool operator==(const TemplateName& o) const {
    return isOrdinal == o.isOrdinal && ordinal == o.ordinal && text == o.text;
  }
};

struct TemplateItem {
  DWORD helpId = 0, exStyle = 0, style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  TemplateName windowClass, text;
  WORD extraBytes = 0;
};

struct DialogTemplate {
  DWORD helpId = 0, exStyle = 0, style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu, windowClass;
  std::wstring caption;
  WORD pointSize = 0, weight = 0;
  BYTE italic = 0, charset = 0;
  std::wstring typeface;
  std::vector<TemplateItem> items;
};

class DialogTemplateReader {
 public:
  DialogTemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

  // False, with the reason in `error`, when the bytes are not a whole extended template.
  bool Read(DialogTemplate& out) {
    if (Word() != 1 || Word() != 0xFFFF) return Fail("not an extended template");
    out.helpId = Dword();
    out.exStyle = Dword();
    out.style = Dword();
    const WORD count = Word();
    out.x = Short(), out.y = Short(), out.cx = Short(), out.cy = Short();
    out.menu = Name();
    out.windowClass = Name();
    out.caption = String();
    if (out.style & (DS_SETFONT | DS_SHELLFONT)) {
      out.pointSize = Word();
      out.weight = Word();
      out.italic = Byte();
      out.charset = Byte();
      out.typeface = String();
    }
    for (WORD i = 0; i < count && m_ok; ++i) {
      Align();  // each item starts on a 32-bit boundary
      TemplateItem item;
      item.helpId = Dword();
      item.exStyle = Dword();
      item.style = Dword();
      item.x = Short(), item.y = Short(), item.cx = Short(), item.cy = Short();
      item.id = Dword();
      item.windowClass = Name();
      item.text = Name();
      item.extraBytes = Word();
      Skip(item.extraBytes);
      out.items.push_back(item);
    }
    return m_ok || Fail("cut short");
  }

  // How many bytes the template took, once read.
  size_t Consumed() const { return m_pos; }

  std::string error;

 private:
  bool Fail(const char* why) {
    if (error.empty()) error = why;
    return m_ok = false;
  }
  bool Take(size_t n, void* to) {
    if (!m_ok || m_pos > m_size || n > m_size - m_pos) {
      m_ok = false;
      return false;
    }
    std::memcpy(to, m_data + m_pos, n);
    m_pos += n;
    return true;
  }
  BYTE Byte() {
    BYTE v = 0;
    Take(1, &v);
    return v;
  }
  WORD Word() {
    WORD v = 0;
    Take(2, &v);
    return v;
  }
  short Short() { return short(Word()); }
  DWORD Dword() {
    DWORD v = 0;
    Take(4, &v);
    return v;
  }
  void Skip(size_t n) {
    if (m_pos > m_size || n > m_size - m_pos) m_ok = false;
    else m_pos += n;
  }
  void Align() { Skip((4 - m_pos % 4) % 4); }
  std::wstring String() {
    std::wstring text;
    for (WORD c = Word(); m_ok && c != 0; c = Word()) text += wchar_t(c);
    return text;
  }
  // 0: none; 0xFFFF: an ordinal follows; anything else starts a string.
  TemplateName Name() {
    TemplateName name;
    const WORD first = Word();
    if (first == 0xFFFF) {
      name.isOrdinal = true;
      name.ordinal = Word();
    } else if (first != 0) {
      name.text = wchar_t(first) + String();
    }
    return name;
  }

  const BYTE* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_ok = true;
};
