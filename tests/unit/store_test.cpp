// Persistent keys: saved at once, read back by a new process, damaged files set aside.
#include <gtest/gtest.h>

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
    dir = fs::temp_directory_path() /
          ("foodtruck-store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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
