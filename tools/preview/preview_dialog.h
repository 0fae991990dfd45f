// The program's main dialog, run as the program runs it, which pictures itself and the
// boxes it opens: itself with one button hot, one pressed and one holding the keyboard
// focus, active and inactive; its system menu with an item hot; the About box from that
// menu and the box's link's tooltip; the warning prompt of the forced shutdown. Then it
// ends. Its windows are kept off the screen meanwhile (unseen_windows.h).
#pragma once

#include <vector>

#include "velkaris_dlg.h"
#include "window_capture.h"

class PreviewMainDialog : public CVelkarisDlg {
 public:
  // Runs the dialog modally and answers its pictures, in the order above.
  std::vector<WindowShot> Run();

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void PictureAll();
  void PictureSelf(const char* label, bool active);
  void PictureBox(const char* label, UINT msg, WPARAM wParam, LPARAM lParam);

  std::vector<WindowShot> shots_;
};
