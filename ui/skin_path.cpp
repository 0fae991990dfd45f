/*
 * Swaps the module's file name for vk.style: C:\a\b.exe gives C:\a\vk.style.
 */
#include "skin_path.h"

std::wstring SkinPathBesideModule(const std::wstring& modulePath) {
  const size_t slash = modulePath.rfind(L'\\');
  const std::wstring folder = (slash != std::wstring::npos && slash > 0) ? modulePath.substr(0, slash) : std::wstring();
  return folder + L"\\vk.style";
}
