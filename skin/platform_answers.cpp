#include "platform_answers.h"

#include <cstring>

#include "import_patch.h"
#include "system_functions.h"
#include "windows_metrics.h"

namespace {

const CSkinWindowsMetrics* g_metrics = nullptr;
HMODULE g_module = nullptr;

DWORD WINAPI AnswerGetSysColor(int index) {
  SkinColor color;
  if (g_metrics && g_metrics->AnswerSysColor(index, color)) return color;
  return System().GetSysColor(index);
}

HBRUSH WINAPI AnswerGetSysColorBrush(int index) {
  SkinColor color;
  if (g_metrics && g_metrics->AnswerSysColorBrush(index, color))
    if (HBRUSH brush = g_metrics->ColorBrush(index)) return brush;
  return System().GetSysColorBrush(index);
}

int WINAPI AnswerGetSystemMetrics(int index) {
  int value;
  if (g_metrics && g_metrics->AnswerSystemMetric(index, value)) return value;
  return System().GetSystemMetrics(index);
}

BOOL WINAPI AnswerSystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni) {
  if (g_metrics && data != nullptr) {
    if (action == SPI_GETICONTITLELOGFONT && param >= sizeof(LOGFONTW)) {
      SkinLogFont font;
      if (g_metrics->AnswerIconTitleFont(font)) {
        std::memcpy(data, &font, sizeof font);
        return TRUE;
      }
    } else if (action == SPI_GETNONCLIENTMETRICS) {
      // The caller's record may be the 500-byte form or the longer one; the fonts lie in
      // the first 500 bytes of both.
      const BOOL ok = System().SystemParametersInfoW(action, param, data, winIni);
      auto* ncm = static_cast<NONCLIENTMETRICSW*>(data);
      if (ok && ncm->cbSize >= sizeof(SkinNonClientMetrics)) {
        SkinNonClientMetrics m;
        std::memcpy(static_cast<void*>(&m), ncm, sizeof m);
        if (g_metrics->AnswerNonClientMetrics(m)) std::memcpy(ncm, &m, sizeof m);
      }
      return ok;
    }
  }
  return System().SystemParametersInfoW(action, param, data, winIni);
}

// GetThemeSysBool(theme, property id): the skin's yes/no property of that number, for
// any theme handle; FALSE when the skin does not give it.
BOOL WINAPI AnswerGetThemeSysBool(HANDLE theme, int propertyId) {
  if (g_metrics) return g_metrics->AnswerThemeSysBool(propertyId) ? TRUE : FALSE;
  return System().GetThemeSysBool ? System().GetThemeSysBool(theme, propertyId) : FALSE;
}

int WINAPI AnswerFillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  // A system colour brush value (COLOR_x + 1) stands for the skin's brush of that colour.
  SkinColor color;
  const auto value = reinterpret_cast<uintptr_t>(brush);
  if (g_metrics && g_metrics->AnswerFillRectBrush(value, color))
    if (HBRUSH own = g_metrics->ColorBrush(int(value) - 1)) return System().FillRect(dc, rect, own);
  return System().FillRect(dc, rect, brush);
}

BOOL WINAPI AnswerDeleteObject(HGDIOBJ object) {
  // The record's brushes are shared by everyone who asked for them: deleting one is
  // refused and it stays valid, as the system's own colour brushes do.
  if (g_metrics && g_metrics->OwnsBrush(object)) return TRUE;
  return System().DeleteObject(object);
}

struct Redirect {
  const char* dll;
  const char* name;
  void* answer;
};
const Redirect kRedirects[] = {
    {"user32.dll", "GetSysColor", reinterpret_cast<void*>(&AnswerGetSysColor)},
    {"user32.dll", "GetSysColorBrush", reinterpret_cast<void*>(&AnswerGetSysColorBrush)},
    {"user32.dll", "GetSystemMetrics", reinterpret_cast<void*>(&AnswerGetSystemMetrics)},
    {"user32.dll", "SystemParametersInfoW", reinterpret_cast<void*>(&AnswerSystemParametersInfoW)},
    {"user32.dll", "FillRect", reinterpret_cast<void*>(&AnswerFillRect)},
    {"gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&AnswerDeleteObject)},
    {"uxtheme.dll", "GetThemeSysBool", reinterpret_cast<void*>(&AnswerGetThemeSysBool)},
};

// The system's function behind a redirect, for putting the table back.
void* SystemAddress(const Redirect& r) {
  HMODULE dll = ::GetModuleHandleA(r.dll);
  return dll ? reinterpret_cast<void*>(::GetProcAddress(dll, r.name)) : nullptr;
}

}  // namespace

void PlatformAnswers::Install(const CSkinWindowsMetrics* metrics, HMODULE module) {
  System();  // resolve the system's functions before any import points elsewhere
  g_metrics = metrics;
  if (g_module != nullptr) return;
  g_module = module ? module : ::GetModuleHandleW(nullptr);
  for (const Redirect& r : kRedirects) PatchImport(g_module, r.dll, r.name, r.answer);
}

void PlatformAnswers::Withdraw() {
  if (g_module != nullptr)
    for (const Redirect& r : kRedirects)
      if (void* system = SystemAddress(r)) PatchImport(g_module, r.dll, r.name, system);
  g_module = nullptr;
  g_metrics = nullptr;
}

bool PlatformAnswers::Installed() { return g_module != nullptr; }
