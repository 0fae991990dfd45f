#include "preview_run.h"

#include <filesystem>

#include "picture.h"
#include "preview_calls.h"
#include "preview_dialog.h"
#include "preview_sheet.h"
#include "skin_manager.h"
#include "window_dpi.h"

std::vector<int> ParseDpiList(const std::wstring& text) {
  std::vector<int> dpis;
  int value = -1;
  for (wchar_t c : text + L",") {
    if (c >= L'0' && c <= L'9' && value < 1000) {
      value = (value < 0 ? 0 : value * 10) + (c - L'0');
    } else if (c == L',' && value > 0) {
      dpis.push_back(value);
      value = -1;
    } else {
      return {};
    }
  }
  return dpis;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += (c > 0 && c < 128) ? char(c) : '?';
  return out;
}

int RunPreviewRequest(const PreviewRequest& request, std::string& out, std::string& err) {
  CSkinManager& manager = *GetSkinManager();
  std::vector<PreviewColumn> columns;
  {
    PreviewSystemCalls calls;
    ScopedSystemCalls installed(calls);
    for (int dpi : request.dpis) {
      // The skin is read and the windows made while the drawing DPI is in force, so that
      // whatever the skin framework sizes by DPI is sized for this one.
      ScopedDrawingDpi drawing(dpi);
      if (!manager.LoadSkinFile(request.skin.c_str(), nullptr)) {
        err += "vkpreview: the skin manager did not load " + Narrow(request.skin) + "\n";
        return kPreviewFailed;
      }
      PreviewColumn column;
      column.dpi = dpi;
      column.shots = PreviewMainDialog().Run();
      columns.push_back(std::move(column));
      // The skin file is the caller's: it is not held open between previews.
      manager.LoadSkinFile(nullptr, nullptr);
    }
  }

  int status = kPreviewWritten;
  for (const PreviewColumn& c : columns)
    for (const WindowShot& shot : c.shots)
      if (!shot.pixels) {
        err += "vkpreview: " + shot.label + " at " + std::to_string(c.dpi) + " DPI could not be pictured\n";
        status = kPreviewWindowMissing;
      }
  const PreviewSheet sheet = DrawPreviewSheet(request.title, columns);
  if (!WriteSurfacePng(*sheet.surface, std::filesystem::path(request.out))) {
    err += "vkpreview: cannot write " + Narrow(request.out) + "\n";
    return kPreviewFailed;
  }
  // Where each window lies, for an author who wants to cut one out or compare two.
  out += PreviewPlaceLines(sheet, columns);
  return status;
}
