// Every test process gets a temporary folder of its own, removed when it ends. CTest runs each
// case as a process of its own, and two checkouts may run their suites at once: cases that name
// their files after themselves under a shared /tmp would otherwise read each other's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ProcessTempDir : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/foodtruck-tests-XXXXXX";
    if (!::mkdtemp(tmpl.data())) return;  // keep the shared folder rather than fail every case
    dir_ = tmpl;
    // Both the standard library's and the test framework's temporary folder follow these.
    ::setenv("TMPDIR", dir_.c_str(), 1);
    ::setenv("TEST_TMPDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

// Registered before main runs the cases; the framework owns and deletes it.
[[maybe_unused]] ::testing::Environment* const kTempDir =
    ::testing::AddGlobalTestEnvironment(new ProcessTempDir);

}  // namespace
