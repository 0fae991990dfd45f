// vkpreview: pictures the program's windows as its own skinned window code draws them
// with a skin, in one labelled PNG. vkskin preview runs it (under Wine on Linux); it is
// not meant to be started by hand.
//   vkpreview SKIN.style OUT.png [TITLE [DPI,DPI...]]   one preview; prints where each
//                                                      window lies, one line each
//   vkpreview --serve FOLDER                           previews on request (preview_serve.h)
//
// Exit status: 0 written, 1 a window could not be pictured (the picture is written, the
// window marked), 2 bad command line, 3 the skin did not load or the picture could not
// be written.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "afxwin.h"
#include "preview_run.h"
#include "preview_serve.h"

namespace {

// The dialogs load their icon and resources through the application object, as in the
// program.
struct PreviewApp : CWinApp {
  PreviewApp() { m_hInstance = ::GetModuleHandleW(nullptr); }
} thePreviewApp;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  if (argc == 3 && std::wstring(argv[1]) == L"--serve") return ServePreviews(argv[2]);

  PreviewRequest request;
  if (argc > 4) request.dpis = ParseDpiList(argv[4]);
  if (argc < 3 || argc > 5 || request.dpis.empty()) {
    std::fputs("usage: vkpreview SKIN.style OUT.png [TITLE [DPI,DPI...]] | vkpreview --serve FOLDER\n", stderr);
    return kPreviewUsage;
  }
  request.skin = argv[1];
  request.out = argv[2];
  request.title = argc > 3 ? Narrow(argv[3]) : "VELKARIS";
  std::string out, err;
  const int status = RunPreviewRequest(request, out, err);
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  return status;
}
