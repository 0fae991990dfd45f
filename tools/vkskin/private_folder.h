// Folders and files that only this user can reach, for the kept preview program's
// requests and replies (POSIX). A folder in the shared temporary folder could have been
// made beforehand by another user, or be a symbolic link to a place of the victim's:
// everything here is refused unless it is a real folder of this user that nobody else
// may enter, and files inside one are never reached through a symbolic link.
#pragma once

#ifndef _WIN32

#include <filesystem>
#include <string>

// Where the kept programs' folders live: $XDG_RUNTIME_DIR/vkskin-preview when the
// session has a runtime folder, else vkskin-preview-UID in the temporary folder.
std::filesystem::path PreviewRootFolder();

// Makes `folder` (mode 0700) unless it exists, then checks that it is a folder, not a
// symbolic link, owned by this user, and closed to group and others. False with `error`
// saying which.
bool MakePrivateFolder(const std::filesystem::path& folder, std::string& error);

// Opens a file inside a checked folder without following a symbolic link: -1 when the
// name is a link. `flags` as for open(); created files get mode 0600.
int OpenPrivateFile(const std::filesystem::path& file, int flags);

// Writes `text` as a new file (a file of that name is removed first). False on failure.
bool WritePrivateFile(const std::filesystem::path& file, const std::string& text);

// The file's text; empty when it is missing or a symbolic link.
std::string ReadPrivateFile(const std::filesystem::path& file);

#endif
