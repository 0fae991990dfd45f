/*
 * Polls a shared folder for a request file, runs each request through RunPreviewRequest and leaves
 * the answer in the same folder, one request at a time. ReadRequest turns the five lines into a
 * PreviewRequest, and WriteReply sends back the status with the output and error text joined. A
 * request that cannot be read is answered as well, with the usage status, so only idle time ends
 * the loop.
 */
#include "preview_serve.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "preview_run.h"

namespace fs = std::filesystem;

namespace {

constexpr DWORD kPollMs = 5;

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  std::wstring out(size_t(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &out[0], int(out.size()));
  return out;
}

// The ID is read first, so a request cut short after it still gets a reply carrying its ID. Lines
// end at \n alone: a DPI line of "96\r" keeps the \r, which ParseDpiList refuses.
bool ReadRequest(const fs::path& file, std::string& id, PreviewRequest& request) {
  std::ifstream in(file, std::ios::binary);
  std::string skin, out, title, dpis;
  if (!std::getline(in, id) || !std::getline(in, skin) || !std::getline(in, out) || !std::getline(in, title) ||
      !std::getline(in, dpis))
    return false;
  request.skin = Wide(skin);
  request.out = Wide(out);
  request.title = title;
  request.dpis = ParseDpiList(Wide(dpis));
  return !request.dpis.empty();
}

// Written beside and renamed, so that vkskin never reads half a reply.
void WriteReply(const fs::path& folder, const std::string& id, int status, const std::string& text) {
  const fs::path temporary = folder / L"reply.tmp";
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // renamed.
  std::ofstream(temporary, std::ios::binary | std::ios::trunc) << id << " " << status << "\n" << text;
  ::MoveFileExW(temporary.c_str(), (folder / L"reply").c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int ServePreviews(const std::wstring& folderName) {
  const fs::path folder(folderName);
  const fs::path ready = folder / L"ready", requestFile = folder / L"request";
  std::ofstream(ready, std::ios::binary | std::ios::trunc) << ::GetCurrentProcessId() << "\n";
  DWORD idleSince = ::GetTickCount();
  std::error_code ec;
  for (;;) {
    if (!fs::exists(requestFile, ec)) {
      // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 gives
      // 512 ms.
      if (::GetTickCount() - idleSince > kServeIdleSeconds * 1000) break;
      ::Sleep(kPollMs);
      continue;
    }
    PreviewRequest request;
    std::string id, out, err;
    int status = kPreviewUsage;
    if (ReadRequest(requestFile, id, request))
      status = RunPreviewRequest(request, out, err);
    else
      err = "vkpreview: a request of five lines (ID, SKIN, OUT, TITLE, DPIS) expected\n";
    // Removed before the reply appears: a client may write its next request as soon as it sees the
    // reply, and a later removal would delete that one.
    fs::remove(requestFile, ec);
    WriteReply(folder, id, status, out + err);
    idleSince = ::GetTickCount();
  }
  fs::remove(ready, ec);
  // A request that came in after the last look is answered by no one; vkskin sees the
  // program gone and starts another.
  return 0;
}
