#include "platform/store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/browser.hpp"
#include "platform/file_read.hpp"
#include "platform/log.hpp"

namespace engine {

namespace {

bool FitsAnInt(const nlohmann::json& v) {
  // An unsigned value read as signed would wrap (2^64 - 1 reads as -1): test it as unsigned.
  if (v.is_number_unsigned()) return v.get<unsigned long long>() <= std::numeric_limits<int>::max();
  if (!v.is_number_integer()) return false;
  long long n = v.get<long long>();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

std::string Problem(const nlohmann::json& j) {
  if (!j.is_object()) return "the file is not a JSON object";
  for (auto& [k, v] : j.items())
    if (!FitsAnInt(v)) return "key \"" + k + "\" is not an integer";
  return {};
}

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Store::Store(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Store::Load() {
  FileRead r = ReadBounded(file_, kMaxFileBytes, /*regularOnly=*/true);
  if (r.status == FileRead::Missing) return;
  if (r.status == FileRead::Refused) {
    refused_ = r.reason;
    Warn(Describe(file_, r) + "; left as it is: running with no saved keys, and saving none, " +
         "for this run");
    return;
  }
  std::string problem;
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(r.text);
    problem = Problem(j);
  } catch (const nlohmann::json::parse_error& e) {
    problem = "is not valid JSON (byte " + std::to_string(e.byte) + ")";
  } catch (const nlohmann::json::exception&) {
    problem = "holds a number too large to read";  // the parser's only other complaint
  }
  if (problem.empty()) {
    for (auto& [k, v] : j.items()) values_[k] = v.get<int>();
    return;
  }
  // Keep the damaged file for whoever wants to look at it, under a name that says what it is.
  std::error_code ec;
  std::filesystem::path aside = file_;
  aside += ".damaged";
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
    aside = file_;
    aside += ".damaged-" + std::to_string(n);
  }
  std::filesystem::rename(file_, aside, ec);
  if (!ec) setAside_ = aside;
  browser::SaveDataFolder();
  Warn(file_.string() + ": " + problem + "; " +
       (ec ? "could not move it aside (" + ec.message() + ")"
           : "moved it to " + aside.string()) +
       "; starting with no saved keys");
}

int Store::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void Store::SetInt(const std::string& key, int value) {
  values_[key] = value;
  GlobalTrace().Event("pref", key + " " + std::to_string(value));
  if (!file_.empty() && !refused_) Save();
}

void Store::Save() const {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(2) + "\n";
  std::filesystem::path folder = file_.parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // A name of its own, created exclusively: nothing planted at a fixed name is written through,
  // and two processes saving at once never share a file. The rename replaces whatever is at the
  // keys file's name (a link too) and the last complete save wins.
  std::string tmp = file_.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  int err = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(tmp.c_str(), file_.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    Warn(file_.string() + ": could not save (" + std::strerror(err) + "); the value is kept " +
         "for this run only");
    if (fd >= 0) ::unlink(tmp.c_str());
    return;
  }
  // The rename itself lasts only once the folder is on disk. Some file systems (in memory, in a
  // browser) cannot sync a folder: the file is saved all the same.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  if (afterSave) afterSave(file_);
}

}  // namespace engine
