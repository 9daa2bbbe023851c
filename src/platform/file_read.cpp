#include "platform/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

}  // namespace

FileRead ReadBounded(const std::filesystem::path& file, std::size_t maxBytes, bool regularOnly,
                     std::size_t upTo) {
  FileRead r;
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (regularOnly ? O_NONBLOCK : 0);
  int fd = ::open(file.c_str(), flags);
  if (fd < 0) {
    r.status = errno == ENOENT ? FileRead::Missing : FileRead::Refused;
    r.reason = errno == ENOENT ? "does not exist"
                               : std::string("cannot be read (") + std::strerror(errno) + ")";
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.status = FileRead::Refused;
    r.reason = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (S_ISDIR(st.st_mode) || (regularOnly && !S_ISREG(st.st_mode))) {
    r.status = FileRead::Refused;
    r.reason = KindOf(st.st_mode);
  } else if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    r.status = FileRead::Refused;
    r.reason = "is " + std::to_string(st.st_size) + " bytes, more than the " +
               std::to_string(maxBytes) + " such a file can hold";
  }
  // The size can change while it is read, and a pipe has none: the bound holds for the bytes too.
  char buf[16384];
  while (r.status == FileRead::Ok && r.text.size() < upTo) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, upTo - r.text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.status = FileRead::Refused;
      r.reason = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (n == 0) {
      break;
    } else if (r.text.size() + static_cast<std::size_t>(n) > maxBytes) {
      r.status = FileRead::Refused;
      r.reason = "is longer than the " + std::to_string(maxBytes) + " bytes such a file can hold";
    } else {
      r.text.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (r.status != FileRead::Ok) r.text.clear();
  return r;
}

std::string Describe(const std::filesystem::path& file, const FileRead& r) {
  return file.string() + ": " + r.reason;
}

}  // namespace engine
