// The application object of the test program: the dialogs load their icon and
// resources through it, as in the real program.
#include "afxwin.h"

namespace {
struct TestApp : CWinApp {
  TestApp() { m_hInstance = ::GetModuleHandleW(nullptr); }
} theTestApp;
}  // namespace
