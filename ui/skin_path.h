// Where the skin file lives: "vk.style" in the folder of the program's executable.
#pragma once

#include <string>

// The skin path for an executable at `modulePath`: its folder (the text before the last
// backslash) followed by "\vk.style". With no backslash, or only one at the very start,
// the folder is empty and the path is "\vk.style", the root of the current drive.
std::wstring SkinPathBesideModule(const std::wstring& modulePath);
