// Redirects calls that a module makes through its import address table: the table
// entry of an imported function is overwritten with another function's address. This
// affects only the patched module's own calls; the system and other modules keep
// calling the real function.
#pragma once

#include <windows.h>

// Points `module`'s import of `functionName` from `dllName` (any letter case) at
// `replacement`. The previous address, or null when the module imports no such function.
void* PatchImport(HMODULE module, const char* dllName, const char* functionName, void* replacement);
