// One preview inside the preview program: the skin loaded, the program's windows
// pictured at each DPI, the labelled picture written, the skin dropped again.
#pragma once

#include <string>
#include <vector>

struct PreviewRequest {
  std::wstring skin;  // a packed skin file
  std::wstring out;   // the PNG to write
  std::string title;
  std::vector<int> dpis{96};
};

// Exit status of a preview.
constexpr int kPreviewWritten = 0;
constexpr int kPreviewWindowMissing = 1;  // written, a window marked NOT PICTURED
constexpr int kPreviewUsage = 2;
constexpr int kPreviewFailed = 3;  // the skin did not load, or the picture was not written

// Runs it: where each window lies goes to `out` (one line each), what went wrong to `err`
// (lines starting "vkpreview: ").
int RunPreviewRequest(const PreviewRequest& request, std::string& out, std::string& err);

// "96,144,192" -> the DPIs; empty when the text is not such a list.
std::vector<int> ParseDpiList(const std::wstring& text);
// Text for the picture's labels and the messages: ASCII kept, anything else "?".
std::string Narrow(const std::wstring& text);
