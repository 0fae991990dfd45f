#include "skin_manager.h"

#include <algorithm>
#include <string>

#include "platform_answers.h"
#include "resource_file.h"
#include "schema.h"
#include "skin_load.h"
#include "skin_environment.h"
#include "skin_hook.h"
#include "skinned_window.h"

CSkinManager* GetSkinManager() {
  static CSkinManager manager;
  return &manager;
}

CSkinManager::CSkinManager() : m_container(std::make_shared<CSkinManagerResourceFile>()) {}

CSkinManager::~CSkinManager() {
  WithdrawInterception();
  // Windows that outlive the manager (none in the program: it ends with its windows)
  // keep their subclass but find no manager; forget them so that they never call back.
  m_windows.clear();
  m_windowClass = m_buttonClass = nullptr;
  m_metrics.reset();
  m_schema.reset();
  m_container->Close();
}

CSkinManagerClass* CSkinManager::GetSkinClass(const wchar_t* className) const {
  if (!m_schema || className == nullptr) return nullptr;
  return m_schema->GetClass(AsU16(className));
}

bool CSkinManager::EnvironmentAllowsSkins() { return SkinEnvironmentAllowsSkins(GetSkinEnvironment()); }

BOOL CSkinManager::LoadSkinFile(const wchar_t* path, const wchar_t* themeName) {
  // The answers read the metrics record that goes with the schema, so they stop before
  // the schema is released; then no new window is skinned until the load succeeds. The
  // schema's classes and the part resolutions kept with them point at the container's
  // decoded images, which Close below destroys: they all go first.
  WithdrawInterception();
  m_refreshWindow = nullptr;  // the load reads every value afresh; a posted refresh finds nothing to do
  m_windowClass = m_buttonClass = nullptr;
  m_metrics.reset();
  m_schema.reset();
  m_shapes.Clear();  // the window regions made from the old skin's frame
  ++m_generation;
  const bool previous = m_skinning;

  if (!EnvironmentAllowsSkins()) {
    Fail(previous);
    return FALSE;
  }

  m_container->Close();
  const std::u16string_view theme = themeName ? std::u16string_view(AsU16(themeName)) : std::u16string_view();
  if (path == nullptr || !m_container->Open(AsU16(path), theme)) {
    Fail(previous);
    return FALSE;
  }

  m_schema = ReadSkinDefinition(m_container, m_screen);

  m_skinning = true;
  m_highContrast = GetSkinEnvironment().HighContrast();
  m_metrics = std::make_shared<CSkinWindowsMetrics>(*m_schema);
  m_metrics->RefreshMetrics(WindowsSystemInfo());
  m_schema->SetMetrics(m_metrics);
  m_windowClass = m_schema->GetClass(u"WINDOW");
  m_buttonClass = m_schema->GetClass(u"BUTTON");
  InstallInterception();
  NotifySkinChanged(previous, IsDrawing());
  return TRUE;
}

void CSkinManager::Fail(bool previous) {
  // The module opened by a failed load stays open until the next load; only the skin in
  // force goes.
  m_skinning = false;
  m_windowClass = m_buttonClass = nullptr;
  m_metrics.reset();
  m_schema.reset();
  NotifySkinChanged(previous, false);
}

void CSkinManager::InstallInterception() {
  InstallSkinHook(this);
  if (IsDrawing())
    PlatformAnswers::Install(m_metrics.get());
  else
    PlatformAnswers::Withdraw();  // high contrast: the system's colours and sizes hold
}

void CSkinManager::DeskSettingsChangeHeard(HWND hwnd) {
  if (!HasSkin() || m_refreshWindow != nullptr) return;
  m_refreshWindow = hwnd;
  if (!::PostMessageW(hwnd, SkinnedWindow::DeskRefreshMessage(), 0, 0)) RunDeskRefresh();
}

void CSkinManager::RunDeskRefresh() {
  if (m_refreshWindow == nullptr) return;
  m_refreshWindow = nullptr;
  DeskSettingsChanged();
}

void CSkinManager::DeskSettingsChanged() {
  if (!HasSkin()) return;
  ++m_deskRefreshes;
  const bool before = IsDrawing();
  m_highContrast = GetSkinEnvironment().HighContrast();
  m_metrics->RefreshMetrics(WindowsSystemInfo());
  InstallInterception();
  // Kept pictures were drawn with the old colours and sizes, the system's where the
  // skin has none of its own (a button face colour, a push-button image): a new
  // generation drops them all.
  ++m_generation;
  m_shapes.Clear();
  NotifySkinChanged(before, IsDrawing());
}

void CSkinManager::WithdrawInterception() {
  PlatformAnswers::Withdraw();
  WithdrawSkinHook(this);
}

void CSkinManager::NotifySkinChanged(bool previous, bool now) {
  // A window may be destroyed while it handles the news; work on a copy and skip the
  // ones that went, and windows destroyed without our hearing of it (a subclass above
  // ours kept WM_NCDESTROY to itself): their handles may name other windows by now.
  const std::vector<SkinnedWindow*> windows = m_windows;
  const UINT message = SkinnedWindow::SkinChangedMessage();
  for (SkinnedWindow* w : windows)
    if (std::find(m_windows.begin(), m_windows.end(), w) != m_windows.end() && ::IsWindow(w->Hwnd()))
      ::SendMessageW(w->Hwnd(), message, previous, now);
}

void CSkinManager::AddWindow(SkinnedWindow* window) { m_windows.push_back(window); }

void CSkinManager::RemoveWindow(SkinnedWindow* window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
  if (m_refreshWindow == nullptr || window->Hwnd() != m_refreshWindow) return;
  // The window the refresh was posted to goes before the message arrives: post it to
  // another skinned top-level window, or refresh what stays now if none is left.
  m_refreshWindow = nullptr;
  for (SkinnedWindow* w : m_windows) {
    const HWND other = w->Hwnd();
    if (::IsWindow(other) && !(::GetWindowLongPtrW(other, GWL_STYLE) & WS_CHILD) &&
        ::PostMessageW(other, SkinnedWindow::DeskRefreshMessage(), 0, 0)) {
      m_refreshWindow = other;
      return;
    }
  }
  DeskSettingsChanged();
}
