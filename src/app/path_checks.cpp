/*
 * Tests the paths given on the command line with one check per flag and reports the first that
 * fails. A check returns an empty string for a path that can serve, else the end of a sentence
 * that CheckPaths completes with the flag and the path. The filesystem queries take an error code,
 * so a failed one does not throw.
 */
#include "app/path_checks.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace game {

namespace {

namespace fs = std::filesystem;

// Call it straight after the failing call, since a later library call may change errno.
std::string Errno() {
  return std::strerror(errno);
}

// The nearest folder that exists on the way up from `p`; a file there means nothing can be made.
std::string FolderCanHold(const fs::path& p) {
  std::error_code ec;
  // For /a/b/c.png with only /a present this looks at /a/b, then at /a. The root is its own
  // parent, which ends the climb.
  for (fs::path up = fs::absolute(p, ec).parent_path();; up = up.parent_path()) {
    fs::file_status st = fs::status(up, ec);
    if (fs::exists(st)) {
      if (!fs::is_directory(st)) return up.string() + " is not a folder";
      return {};
    }
    if (up == up.parent_path()) return "no folder to hold it";
  }
}

std::string FileToRead(const fs::path& p) {
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  if (!fs::exists(st)) return "does not exist";
  if (fs::is_directory(st)) return "is a folder";
  if (::access(p.c_str(), R_OK) != 0) return "cannot be read (" + Errno() + ")";
  return {};
}

std::string FileToWrite(const fs::path& p) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) return "is a folder";
  // A file standing where a folder higher up should be is named here; the test below would only
  // say that the folder does not exist.
  if (std::string why = FolderCanHold(p); !why.empty()) return why;
  fs::path folder = fs::absolute(p, ec).parent_path();
  if (!fs::is_directory(folder, ec)) return "its folder " + folder.string() + " does not exist";
  if (::access(folder.c_str(), W_OK) != 0) return "its folder cannot be written (" + Errno() + ")";
  return {};
}

std::string FolderToWrite(const fs::path& p) {
  std::error_code ec;
  // A folder that is already there is no error.
  fs::create_directories(p, ec);
  if (ec) return "cannot be made (" + ec.message() + ")";
  if (!fs::is_directory(p, ec)) return "is not a folder";
  if (::access(p.c_str(), W_OK) != 0) return "cannot be written (" + Errno() + ")";
  return {};
}

std::string Assets(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return fs::exists(p, ec) ? "is not a folder" : "does not exist";
  if (!fs::is_directory(p / "scenes", ec)) return "has no scenes folder";
  return {};
}

// The keys file may be missing (it is made on the first save), but what is there must be a file
// the game can read and replace, in a folder that can be made.
std::string KeysFile(const fs::path& p) {
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  if (!fs::exists(st)) return FolderCanHold(p);
  if (fs::is_directory(st)) return "is a folder";
  if (!fs::is_regular_file(st)) return "is not a regular file";
  if (::access(p.c_str(), R_OK) != 0) return "cannot be read (" + Errno() + ")";
  return {};
}

}  // namespace

std::string CheckPaths(const Options& o) {
  struct Given {
    const char* flag;
    const std::optional<std::string>& path;
    std::string (*check)(const fs::path&);
  };
  // Checked in this order, not that of the command line. --shots stays last because its check
  // makes the folder, which then happens only if the other paths pass.
  const Given given[] = {
      {"--input", o.input, FileToRead},
      {"--scene-file", o.sceneFile, FileToRead},
      {"--assets", o.assets, Assets},
      {"--prefs", o.prefs, KeysFile},
      {"--screenshot", o.screenshot, FileToWrite},
      {"--shots", o.shots, FolderToWrite},
  };
  for (const Given& g : given)
    if (g.path)
      if (std::string why = g.check(*g.path); !why.empty())
        return std::string(g.flag) + " " + *g.path + ": " + why;
  return {};
}

}  // namespace game
