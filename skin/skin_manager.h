// The skin manager: loads the skin file and, while a skin is in force, draws the
// program's windows after it and answers the program's requests for system colours,
// brushes, sizes and fonts from the skin.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "paint_buffer.h"
#include "window_shape.h"
#include "windows_metrics.h"
#include "windows_screen.h"

class CSkinManagerResourceFile;
class CSkinManagerSchema;
class CSkinManagerClass;
class SkinnedWindow;

class CSkinManager {
 public:
  CSkinManager();
  ~CSkinManager();
  CSkinManager(const CSkinManager&) = delete;
  CSkinManager& operator=(const CSkinManager&) = delete;

  // Drops any skin in force, then loads the skin file at `path`. TRUE when the skin is in
  // force: windows created afterwards on this thread are drawn after it, windows skinned
  // before repaint with it. FALSE leaves the system's look, for skinned windows too.
  // `themeName` null selects the file's default.
  BOOL LoadSkinFile(const wchar_t* path, const wchar_t* themeName);

  // Whether a skin is in force.
  bool IsSkinning() const { return m_skinning; }
  // Whether a skin is in force with its schema: new windows are skinned.
  bool HasSkin() const { return m_skinning && m_schema != nullptr; }
  // Whether skinned windows draw after the skin now: a skin, and high contrast off. With
  // high contrast on they draw the system's look, as the system's own visual styles do.
  bool IsDrawing() const { return HasSkin() && !m_highContrast; }

  // The desk's settings changed (system colours, metrics, theme, high contrast; a
  // skinned top-level window heard of it): the values the skin leaves to the system are
  // read again, every kept picture is dropped, the look follows high contrast, and
  // every skinned window repaints.
  void DeskSettingsChanged();
  // A skinned top-level window `hwnd` heard news of the look. The system sends it to
  // every top-level window, several messages for one change (a theme switch sends
  // WM_THEMECHANGED, WM_SYSCOLORCHANGE and WM_SETTINGCHANGE): the first posts one
  // DeskRefreshMessage, the rest find it pending, and the refresh runs once when it
  // arrives, after the news that was sent meanwhile.
  void DeskSettingsChangeHeard(HWND hwnd);
  // The posted refresh arrived: DeskSettingsChanged, once, if one is still pending.
  void RunDeskRefresh();
  // How many times DeskSettingsChanged has refreshed, for tests.
  uint32_t DeskRefreshCount() const { return m_deskRefreshes; }
  // The schema of the skin in force, or null.
  CSkinManagerSchema* Schema() const { return m_schema.get(); }
  // The accessor of a class of the skin in force; null without a skin or for a name that
  // is not a class.
  CSkinManagerClass* GetSkinClass(const wchar_t* className) const;
  // The skin's system metrics record, or null without a skin.
  CSkinWindowsMetrics* Metrics() const { return m_metrics.get(); }

  // For the drawing of skinned windows: the accessors of the classes they draw (null
  // without a skin) and the one drawing buffer of the thread.
  CSkinManagerClass* WindowClass() const { return m_windowClass; }
  CSkinManagerClass* ButtonClass() const { return m_buttonClass; }
  PaintBuffer& Buffer() { return m_buffer; }
  // Changes with every load, so that skinned windows know when what they keep of the
  // skin (sizes, brushes) is stale.
  uint32_t Generation() const { return m_generation; }
  // The outlines of skinned frames made under the skin in force; dropped with every
  // load and refresh of the desk's settings.
  FrameShapes& Shapes() { return m_shapes; }

  // Skinned windows register while they live, so that they can be told of a change.
  void AddWindow(SkinnedWindow* window);
  void RemoveWindow(SkinnedWindow* window);
  size_t WindowCount() const { return m_windows.size(); }

 private:
  // Whether this desktop can show skins: more than 256 colours, and a way to list the
  // modules loaded in the process.
  static bool EnvironmentAllowsSkins();
  // Installs the hook that skins new windows and, while the skin draws, its answers to
  // the program's requests.
  void InstallInterception();
  void WithdrawInterception();
  void Fail(bool previous);
  void NotifySkinChanged(bool previous, bool now);

  WindowsScreen m_screen;
  std::shared_ptr<CSkinManagerResourceFile> m_container;
  std::shared_ptr<CSkinManagerSchema> m_schema;
  std::shared_ptr<CSkinWindowsMetrics> m_metrics;
  CSkinManagerClass* m_windowClass = nullptr;
  CSkinManagerClass* m_buttonClass = nullptr;
  bool m_skinning = false;
  bool m_highContrast = false;  // as last read, while a skin is in force
  uint32_t m_generation = 0;
  PaintBuffer m_buffer;
  FrameShapes m_shapes;
  std::vector<SkinnedWindow*> m_windows;
  uint32_t m_deskRefreshes = 0;
  HWND m_refreshWindow = nullptr;  // where the pending refresh was posted; null when none is
};

// The process-wide skin manager, created on first use; it lives until the process ends.
CSkinManager* GetSkinManager();
