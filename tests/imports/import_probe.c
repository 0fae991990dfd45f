/* The import check's own test programs, never run: built with VK_IMPORT_OUTSIDE it
   imports vk_outside_dll.dll, without it only what the C runtime does. */
#ifdef VK_IMPORT_OUTSIDE
__declspec(dllimport) int vk_outside_answer(void);
#else
static int vk_outside_answer(void) { return 42; }
#endif

int main(void) { return vk_outside_answer() == 42 ? 0 : 1; }
