/*
 * Guards the folder and the files that the kept preview uses. MakePrivateFolder has to accept a
 * folder before files in it are opened, because O_NOFOLLOW covers just the last component of a
 * path. Reading and writing share OpenPrivateFile and so its flags.
 */
#ifndef _WIN32

#include "private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

fs::path PreviewRootFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative or empty value is passed over, since a relative one would depend on the current
  // directory.
  if (runtime && runtime[0] == '/') return fs::path(runtime) / "vkskin-preview";
  return fs::temp_directory_path() / ("vkskin-preview-" + std::to_string(::getuid()));
}

bool MakePrivateFolder(const fs::path& folder, std::string& error) {
  // EEXIST is no failure here: the checks below decide whether what already stands there may be
  // used.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot make the folder " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  const char* wrong = nullptr;
  // lstat, not stat: stat would follow a link and describe its target, so the link test could not
  // match.
  if (::lstat(folder.c_str(), &st) != 0)
    wrong = "cannot be read";
  else if (S_ISLNK(st.st_mode))
    wrong = "is a symbolic link";
  else if (!S_ISDIR(st.st_mode))
    wrong = "is not a folder";
  else if (st.st_uid != ::geteuid())
    wrong = "belongs to another user";
  else if ((st.st_mode & 077) != 0)
    wrong = "may be entered by other users (its mode is not 0700)";
  if (wrong == nullptr) return true;
  error = "the folder " + folder.string() + " " + wrong + "; vkskin uses it only when it is the user's own and "
          "private: remove it and try again";
  return false;
}

int OpenPrivateFile(const fs::path& file, int flags) {
  return ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool WritePrivateFile(const fs::path& file, const std::string& text) {
  ::unlink(file.c_str());
  // O_EXCL makes the open fail if the name has reappeared since the unlink.
  const int fd = OpenPrivateFile(file, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  // close comes first in the condition so that the descriptor is released after a short write too.
  return ::close(fd) == 0 && done == text.size();
}

std::string ReadPrivateFile(const fs::path& file) {
  const int fd = OpenPrivateFile(file, O_RDONLY);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  ::close(fd);
  return text;
}

#endif
