#include "import_patch.h"

#include <cstring>

namespace {

template <typename T>
T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

bool WriteEntry(ULONG_PTR* entry, ULONG_PTR value) {
  // The table may lie in a read-only section once the loader is done with it.
  DWORD oldProtection = 0;
  if (!::VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &oldProtection)) return false;
  *entry = value;
  DWORD ignored = 0;
  ::VirtualProtect(entry, sizeof *entry, oldProtection, &ignored);
  return true;
}

}  // namespace

void* PatchImport(HMODULE module, const char* dllName, const char* functionName, void* replacement) {
  if (module == nullptr) return nullptr;
  // The module is mapped by the loader, so its headers were checked when it was loaded.
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(module);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
  auto* nt = At<IMAGE_NT_HEADERS>(module, DWORD(dos->e_lfanew));
  if (nt->Signature != IMAGE_NT_SIGNATURE) return nullptr;
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (dir.VirtualAddress == 0 || dir.Size == 0) return nullptr;

  // The real function's address identifies the entry when the names are not kept.
  HMODULE dll = ::GetModuleHandleA(dllName);
  void* real = dll ? reinterpret_cast<void*>(::GetProcAddress(dll, functionName)) : nullptr;

  // A DLL may appear in more than one descriptor (one per import library the linker
  // took it from); every entry of the function is redirected.
  void* previous = nullptr;
  for (auto* imp = At<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); imp->Name != 0; ++imp) {
    if (_stricmp(At<char>(module, imp->Name), dllName) != 0) continue;
    auto* entry = At<IMAGE_THUNK_DATA>(module, imp->FirstThunk);
    auto* name = imp->OriginalFirstThunk ? At<IMAGE_THUNK_DATA>(module, imp->OriginalFirstThunk) : nullptr;
    for (; entry->u1.Function != 0; ++entry, name = name ? name + 1 : nullptr) {
      bool match = false;
      if (name != nullptr && !IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) {
        auto* byName = At<IMAGE_IMPORT_BY_NAME>(module, DWORD(name->u1.AddressOfData));
        match = std::strcmp(reinterpret_cast<const char*>(byName->Name), functionName) == 0;
      } else {
        match = real != nullptr && reinterpret_cast<void*>(entry->u1.Function) == real;
      }
      if (!match) continue;
      void* old = reinterpret_cast<void*>(entry->u1.Function);
      if (WriteEntry(reinterpret_cast<ULONG_PTR*>(&entry->u1.Function), reinterpret_cast<ULONG_PTR>(replacement)) &&
          previous == nullptr)
        previous = old;
    }
  }
  return previous;
}
