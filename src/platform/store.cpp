#include "platform/store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/log.hpp"

namespace engine {

namespace {

std::string Describe(const nlohmann::json& j) {
  if (!j.is_object()) return "the file is not a JSON object";
  for (auto& [k, v] : j.items())
    if (!v.is_number_integer() || v.get<long long>() < std::numeric_limits<int>::min() ||
        v.get<long long>() > std::numeric_limits<int>::max())
      return "key \"" + k + "\" is not an integer";
  return {};
}

}  // namespace

Store::Store(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Store::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  std::string problem;
  nlohmann::json j;
  if (!in && !in.eof()) {
    problem = "cannot be read";
  } else {
    try {
      j = nlohmann::json::parse(buf.str());
      problem = Describe(j);
    } catch (const nlohmann::json::parse_error& e) {
      problem = "is not valid JSON (byte " + std::to_string(e.byte) + ")";
    } catch (const nlohmann::json::exception&) {
      problem = "holds a number too large to read";  // the parser's only other complaint
    }
  }
  if (problem.empty()) {
    for (auto& [k, v] : j.items()) values_[k] = v.get<int>();
    return;
  }
  // Keep the damaged file for whoever wants to look at it, under a name that says what it is.
  std::filesystem::path aside = file_;
  aside += ".damaged";
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = file_;
    aside += ".damaged-" + std::to_string(n);
  }
  std::filesystem::rename(file_, aside, ec);
  if (!ec) setAside_ = aside;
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
  if (!file_.empty()) Save();
}

void Store::Save() const {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(2) + "\n";
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  ok = ok && std::rename(tmp.c_str(), file_.c_str()) == 0;
  if (!ok) {
    Warn(file_.string() + ": could not save (" + std::strerror(errno) + "); the value is kept " +
         "for this run only");
    ::unlink(tmp.c_str());
  }
}

}  // namespace engine
