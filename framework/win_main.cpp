#include "afxwin.h"

// The program's entry point (linked with -municode): everything happens in the
// application object's InitInstance.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) { return AfxWinMain(instance); }
