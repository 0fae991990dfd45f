/* A DLL of our own, which Windows does not ship: the import check must refuse a program
   that imports it. */
__declspec(dllexport) int vk_outside_answer(void) { return 42; }
