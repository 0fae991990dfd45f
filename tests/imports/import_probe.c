/* The import checks' own test programs, never run: built with VK_IMPORT_OUTSIDE it
   imports vk_outside_dll.dll, with VK_IMPORT_WINDOWS8 a function of Windows 8 that Windows 7
   lacks, with neither only what the C runtime does. */
#ifdef VK_IMPORT_OUTSIDE
__declspec(dllimport) int vk_outside_answer(void);
#elif defined(VK_IMPORT_WINDOWS8)
#include <windows.h>
/* Windows 8 and later; the headers declare it only for _WIN32_WINNT 0x0602 and later. */
WINBASEAPI VOID WINAPI GetSystemTimePreciseAsFileTime(LPFILETIME time);
static int vk_outside_answer(void) {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  return 42;
}
#else
static int vk_outside_answer(void) { return 42; }
#endif

int main(void) { return vk_outside_answer() == 42 ? 0 : 1; }
