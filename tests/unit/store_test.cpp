// Persistent keys: saved at once, read back by a new process, damaged files set aside.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.hpp"
#include "platform/store.hpp"

namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: other builds on the machine run the same tests.
    dir = fs::temp_directory_path() /
          ("foodtruck-store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
           "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "prefs.json";
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) { std::ofstream(file) << text; }
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir, file;
};

}  // namespace

TEST_F(StoreTest, AbsentKeysReadZeroAndWritesSurviveANewStore) {
  {
    engine::Store store(file);
    EXPECT_FALSE(store.HasKey("lock"));
    EXPECT_EQ(store.GetInt("lock"), 0);
    store.SetInt("lock", 1);
    store.SetInt("PolicyOff", 100);
  }
  engine::Store again(file);
  EXPECT_TRUE(again.HasKey("lock"));
  EXPECT_EQ(again.GetInt("lock"), 1);
  EXPECT_EQ(again.GetInt("PolicyOff"), 100);
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(StoreTest, CreatesItsFolderOnFirstWrite) {
  engine::Store store(dir / "deeper" / "still" / "prefs.json");
  store.SetInt("ConsentSet", 0);
  EXPECT_TRUE(fs::exists(dir / "deeper" / "still" / "prefs.json"));
  EXPECT_EQ(engine::Store(dir / "deeper" / "still" / "prefs.json").GetInt("ConsentSet"), 0);
  EXPECT_TRUE(engine::Store(dir / "deeper" / "still" / "prefs.json").HasKey("ConsentSet"));
}

struct Damage {
  const char* name;
  const char* text;
};

class StoreDamage : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(StoreDamage, IsSetAsideUnchangedAndTheGameStartsEmpty) {
  Write(GetParam().text);
  engine::Store store(file);
  EXPECT_TRUE(store.values().empty());
  ASSERT_TRUE(store.setAside().has_value());
  EXPECT_NE(store.setAside()->filename().string().find("damaged"), std::string::npos);
  EXPECT_EQ(Read(*store.setAside()), GetParam().text);
  // Nothing saved is lost: a second damaged file does not overwrite the first one set aside.
  Write(GetParam().text);
  engine::Store second(file);
  ASSERT_TRUE(second.setAside().has_value());
  EXPECT_NE(*second.setAside(), *store.setAside());
  EXPECT_TRUE(fs::exists(*store.setAside()));
}

INSTANTIATE_TEST_SUITE_P(Files, StoreDamage,
                         ::testing::Values(Damage{"truncated", "{\"lock\": 1, \"Pol"},
                                           Damage{"not_an_object", "[1, 2, 3]"},
                                           Damage{"string_value", "{\"lock\": \"1\"}"},
                                           Damage{"fraction", "{\"lock\": 1.5}"},
                                           Damage{"too_large", "{\"lock\": 99999999999}"},
                                           Damage{"just_past_int", "{\"lock\": 2147483648}"},
                                           Damage{"just_below_int", "{\"lock\": -2147483649}"},
                                           // 2^64 - 1 was read as -1
                                           Damage{"all_ones_64", "{\"lock\": 18446744073709551615}"},
                                           Damage{"past_64_bits", "{\"lock\": 18446744073709551616}"},
                                           Damage{"beyond_a_double", "{\"lock\": 1e999}"},
                                           Damage{"binary", "\x01\x02\xff"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, WithoutAFileKeysLiveForTheProcessOnly) {
  engine::Store store;
  store.SetInt("lock", 1);
  EXPECT_EQ(store.GetInt("lock"), 1);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(StoreTest, EveryWriteIsTracedWithTheSimulatedTime) {
  engine::Trace& trace = engine::GlobalTrace();
  trace.print = true;
  trace.SetClock([] { return 12.35; });
  ::testing::internal::CaptureStdout();
  engine::Store store(file);
  store.SetInt("lock", 1);
  std::string out = ::testing::internal::GetCapturedStdout();
  trace.print = false;
  trace.SetClock(nullptr);
  EXPECT_EQ(out, "[12.350] pref lock 1\n");
}

TEST_F(StoreTest, TheWholeIntRangeIsKept) {
  Write("{\"lock\": 2147483647, \"PolicyOff\": -2147483648}");
  engine::Store store(file);
  EXPECT_FALSE(store.setAside());
  EXPECT_EQ(store.GetInt("lock"), INT_MAX);
  EXPECT_EQ(store.GetInt("PolicyOff"), INT_MIN);
}

// What sits at the keys file's name but is no keys file: refused by name, left exactly as it
// is (not moved aside, not saved over), and the run goes on with no keys.
struct Special {
  const char* name;
  void (*make)(const fs::path& file, const fs::path& dir);
  const char* reason;
};

class StoreSpecialFile : public StoreTest, public ::testing::WithParamInterface<Special> {};

TEST_P(StoreSpecialFile, IsLeftAloneAndTheRunHasNoKeys) {
  GetParam().make(file, dir);
  auto type = [&] { return fs::symlink_status(file).type(); };
  fs::file_type before = type();
  long long warnings = engine::WarningCount();
  ::testing::internal::CaptureStderr();
  engine::Store store(file);
  store.SetInt("lock", 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store.refused().has_value());
  EXPECT_FALSE(store.setAside().has_value());
  EXPECT_EQ(store.GetInt("lock"), 1);  // for this run
  EXPECT_EQ(engine::WarningCount(), warnings + 1) << err;
  EXPECT_NE(err.find(file.string() + ": " + GetParam().reason), std::string::npos) << err;
  EXPECT_EQ(type(), before);
  for (auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("prefs.json."), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreSpecialFile,
    ::testing::Values(
        Special{"folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); },
                "is a folder"},
        // Opening a FIFO with no writer used to hang the start.
        Special{"fifo",
                [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
                "is a FIFO"},
        // Through a link: read until memory ran out.
        Special{"link_to_dev_zero",
                [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); },
                "is a device"},
        Special{"oversized",
                [](const fs::path& f, const fs::path&) {
                  std::ofstream(f) << "{}";
                  fs::resize_file(f, engine::Store::kMaxFileBytes + 1);
                },
                "is 1048577 bytes, more than"},
        // A file that cannot be read keeps its keys: it is not set aside as if it were damaged.
        Special{"unreadable",
                [](const fs::path& f, const fs::path&) { fs::create_symlink("/proc/self/mem", f); },
                "cannot be read ("}),
    [](const auto& info) { return std::string(info.param.name); });

// The store runs in a child process as an unprivileged user when the tests run as root (root
// reads every file).
TEST_F(StoreTest, AFileWithoutReadPermissionIsKeptAsItIs) {
  Write("{\"lock\": 1}");
  fs::permissions(file, fs::perms::none);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
    engine::Store store(file);
    store.SetInt("PolicyOff", 100);
    ::_exit(store.refused() && !store.setAside() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop root";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused, or set aside";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Read(file), "{\"lock\": 1}");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The old save went through a fixed "prefs.json.tmp": a link planted there was written through.
TEST_F(StoreTest, APlantedLinkIsReplacedNeverWrittenThrough) {
  fs::path victim = dir / "victim.txt", other = dir / "other.json";
  std::ofstream(victim) << "precious";
  std::ofstream(other) << "{\"lock\": 1}";
  fs::create_symlink(victim, dir / "prefs.json.tmp");
  fs::create_symlink(other, file);  // the keys file itself a link: read, then replaced
  engine::Store store(file);
  EXPECT_EQ(store.GetInt("lock"), 1);
  store.SetInt("PolicyOff", 100);
  EXPECT_EQ(Read(victim), "precious");
  EXPECT_EQ(Read(other), "{\"lock\": 1}");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  EXPECT_EQ(engine::Store(file).GetInt("PolicyOff"), 100);
  EXPECT_EQ(engine::Store(file).GetInt("lock"), 1);
}

// Two processes sharing one keys file: no save fails, no temporary file is left, and the file
// always holds one writer's complete keys.
TEST_F(StoreTest, TwoWritersAtOnceNeverFailAndTheLastCompleteWriteWins) {
  constexpr int kSaves = 300;
  pid_t children[2];
  for (int w = 0; w < 2; ++w) {
    children[w] = ::fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      engine::Store store(file);
      for (int i = 1; i <= kSaves; ++i) store.SetInt(w == 0 ? "lock" : "PolicyOff", i);
      ::_exit(engine::WarningCount() == 0 ? 0 : 1);
    }
  }
  for (pid_t c : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(c, &status, 0), c);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  engine::Store last(file);
  EXPECT_FALSE(last.setAside());
  EXPECT_TRUE(last.GetInt("lock") == kSaves || last.GetInt("PolicyOff") == kSaves);
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path(), file);
}

TEST_F(StoreTest, EverySaveEndsWithTheAfterSaveHook) {
  engine::Store store(file);
  std::vector<std::string> seen;
  store.afterSave = [&](const fs::path& saved) { seen.push_back(Read(saved)); };
  store.SetInt("lock", 1);
  store.SetInt("ConsentSet", 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[1].find("\"ConsentSet\": 0"), std::string::npos) << seen[1];
  EXPECT_NE(seen[1].find("\"lock\": 1"), std::string::npos) << seen[1];
}
