// The front end through its real scene files: the splash, the first start with the privacy policy
// and the consent question, later starts, the quit dialog, the sound setting, the music object,
// and the level selection with its boards and the third board's film.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/wiring.hpp"
#include "core/exit_dialog.hpp"
#include "core/game_manager.hpp"
#include "core/sound_controller.hpp"
#include "interaction/arrow1_effect.hpp"
#include "interaction/tap_button.hpp"
#include "platform/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/errors.hpp"
#include "platform/json_file.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sound/audio_system.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_system.hpp"
#include "scene_harness.hpp"

using testing_support::SceneHarness;

namespace {

using Prefs = std::map<std::string, int>;
const Prefs kFreshInstall{};
const Prefs kPolicyAccepted{{"PolicyOff", 100}, {"ConsentSet", 1}};

// One launch of the game after another, each with the keys the last one left behind.
class FrontendTest : public ::testing::Test {
 protected:
  // A new process: class-wide flags as at start-up, a fresh game state, the given keys.
  void Launch(int scene, const Prefs& prefs,
              std::vector<std::pair<std::string, std::string>> set = {}) {
    h.reset();  // the last run's surviving objects go first
    game::ExitDialog::exitcheck = true;
    h = std::make_unique<SceneHarness>(std::move(set));
    for (auto& [k, v] : prefs) h->store.SetInt(k, v);
    h->Load(scene);
  }
  // The same keys in the next launch.
  void Relaunch(int scene) { Launch(scene, Prefs(h->store.values())); }

  engine::GameObject* Find(const std::string& name) { return h->Find(name); }
  engine::GameObject* Any(const std::string& name) { return h->FindAny(name); }
  bool Shown(const std::string& name) { return Find(name) != nullptr; }
  int Pref(const std::string& key) { return h->store.GetInt(key); }
  int Count(const std::string& line) {
    return static_cast<int>(std::count(h->trace().begin(), h->trace().end(), line));
  }
  bool Enabled(const std::string& name) {
    auto* b = Any(name)->Get<game::TapButton>();
    return b->enabled();
  }

  // Taps a screen-space button as a player would: press and release over its visible centre.
  void TapUi(const std::string& name) {
    auto centre = h->world.System<engine::UiSystem>()->ButtonCentre(h->world, name);
    ASSERT_TRUE(centre) << name << " is not a visible, clickable button";
    h->world.input.Queue({engine::PointerEvent::Press, *centre});
    h->Frames(3);
    h->world.input.Queue({engine::PointerEvent::Release, *centre});
    h->Frames(3);
  }
  void Play(const std::string& script) { ASSERT_EQ(h->Play(script), ""); }
  void AcceptPolicy() { TapUi("PolicyAccept"); }

  engine::Vec3 DialogAt() { return Any("ExitDialog")->Position(); }

  std::unique_ptr<SceneHarness> h;
};

constexpr double kSplash = 4;  // words, hat clip and the menu's slide

}  // namespace

// ---- splash ----

TEST_F(FrontendTest, TheWordsPopTheHatPlaysOnceAndThenTheMenuSlidesOverTheLogo) {
  Launch(0, kPolicyAccepted);
  h->Seconds(1.45);
  EXPECT_FALSE(h->Traced("step Logo.AnimHat"));  // three pops of 0.5 s come first
  EXPECT_NEAR(Find("Lumi")->localScale.x, 1, 1e-4);
  EXPECT_NEAR(Find("Zabo")->localScale.x, 1, 1e-4);
  h->Seconds(0.1);
  EXPECT_TRUE(h->Traced("step Logo.AnimHat"));
  EXPECT_NEAR(Find("Vorsk")->localScale.x, 1, 1e-4);
  EXPECT_TRUE(h->Traced("step Logo.StartLogo"));
  EXPECT_TRUE(h->Traced("step Logo.ScaleZabo"));
  EXPECT_TRUE(h->Traced("step Logo.ScaleVorsk"));

  h->Seconds(0.9);  // the hat clip lasts 1 s
  EXPECT_FALSE(h->Traced("step Logo.LoadNextObject"));
  EXPECT_GT(Find("MainMenu")->Position().y, 8);
  h->Seconds(0.2);
  EXPECT_TRUE(h->Traced("step Logo.LoadNextObject"));
  EXPECT_EQ(Find("HatAnim")->Get<engine::SpriteRenderer>()->sprite, "hat-10");
  h->Seconds(1.1);
  engine::Vec3 menu = Find("MainMenu")->Position();
  EXPECT_NEAR(menu.x, 0, 1e-4);
  EXPECT_NEAR(menu.y, 0, 1e-4);
  engine::Vec3 play = Find("Play")->localPosition;
  EXPECT_NEAR(play.x, -0.5550222f, 1e-4);
  EXPECT_NEAR(play.y, -2.05f, 1e-4);
}

// ---- first start, policy and consent ----

TEST_F(FrontendTest, AFreshInstallShowsThePolicyAndKeepsTheMenuAndBackKeyDeadUntilAccepted) {
  Launch(0, kFreshInstall);
  h->Seconds(kSplash);
  EXPECT_TRUE(Shown("PolicyPanel"));
  EXPECT_FALSE(Shown("ConsentPanel"));  // asked only after the policy
  EXPECT_FALSE(Enabled("Play"));
  EXPECT_FALSE(Enabled("privacybtn"));

  Play("tap Play\nwait 0.5\nkey back\nwait 0.5");
  EXPECT_FALSE(h->Traced("step MainMenu.Play"));
  EXPECT_EQ(h->world.sceneIndex(), 0);
  EXPECT_NEAR(DialogAt().x, 10, 1e-4);
  EXPECT_FALSE(game::GameManager::Instance().b_ExitDialogEnable);
  EXPECT_FALSE(h->Traced("ads InitializeAds"));

  AcceptPolicy();
  EXPECT_EQ(Pref("PolicyOff"), 100);
  EXPECT_FALSE(Shown("PolicyPanel"));
  EXPECT_TRUE(Shown("ConsentPanel"));
  EXPECT_FALSE(h->store.HasKey("ConsentSet"));
  // The question covers the menu in its turn.
  EXPECT_FALSE(Enabled("Play"));
  EXPECT_FALSE(h->Traced("ads InitializeAds"));  // not before the answer

  TapUi("ConsentAccept");
  EXPECT_EQ(Pref("ConsentSet"), 1);
  EXPECT_FALSE(Shown("ConsentPanel"));
  EXPECT_EQ(Count("ads InitializeAds"), 1);
  EXPECT_TRUE(Enabled("Play"));
  Play("tap Play\nwait-scene 1 2");
}

TEST_F(FrontendTest, ThePlayersAnswerIsKeptAcrossLaunchesAndTheQuestionIsNotAskedAgain) {
  struct Case {
    const char* button;
    int stored;
  };
  for (Case c : {Case{"ConsentAccept", 1}, Case{"ConsentDecline", 0}}) {
    SCOPED_TRACE(c.button);
    Launch(0, kFreshInstall);
    h->Seconds(1);
    AcceptPolicy();
    TapUi(c.button);
    ASSERT_EQ(Pref("ConsentSet"), c.stored);
    for (int launch = 0; launch < 2; ++launch) {
      Relaunch(0);
      h->Seconds(kSplash);
      EXPECT_FALSE(Shown("PolicyPanel"));
      EXPECT_FALSE(Shown("ConsentPanel"));
      EXPECT_EQ(Pref("ConsentSet"), c.stored);  // a Decline stays a Decline
      EXPECT_EQ(Count("ads InitializeAds"), 1);
    }
  }
}

TEST_F(FrontendTest, APolicyAcceptedWithoutAnAnswerAsksAtTheNextLaunchAndLocksTheMenuMeanwhile) {
  Launch(0, {{"PolicyOff", 100}});
  h->Seconds(kSplash);
  EXPECT_FALSE(Shown("PolicyPanel"));
  EXPECT_TRUE(Shown("ConsentPanel"));
  EXPECT_FALSE(Enabled("Play"));
  Play("key back\nwait 0.5");
  EXPECT_NEAR(DialogAt().x, 10, 1e-4);
  TapUi("ConsentDecline");
  EXPECT_EQ(Pref("ConsentSet"), 0);
  EXPECT_TRUE(Enabled("Play"));
  Play("key back\nwait 0.5");
  EXPECT_NEAR(DialogAt().x, 0, 1e-4);
}

TEST_F(FrontendTest, TheConsentQuestionLinksToThePrivacyPanelAsOftenAsThePlayerLikes) {
  Launch(0, kFreshInstall);
  h->Seconds(1);
  AcceptPolicy();
  for (int i = 0; i < 2; ++i) {
    TapUi("PrivacyLink");
    EXPECT_TRUE(Shown("PrivacyPanel"));
    TapUi("PrivacyPanelOk");
    EXPECT_FALSE(Shown("PrivacyPanel"));
    EXPECT_TRUE(Shown("ConsentPanel"));
  }
}

TEST_F(FrontendTest, ASecondTapOnThePolicyButtonChangesNothing) {
  Launch(0, kFreshInstall);
  h->Frames(2);
  auto* button = Find("PolicyAccept")->Get<engine::UiButton>();
  button->Click();
  TapUi("ConsentDecline");
  button->Click();  // as if the panel were still there
  EXPECT_EQ(Pref("PolicyOff"), 100);
  EXPECT_FALSE(Shown("ConsentPanel"));
  EXPECT_EQ(Pref("ConsentSet"), 0);
}

// ---- later starts, privacy text ----

TEST_F(FrontendTest, LaterStartsNeverShowThePolicyAndPlayWorksAtOnce) {
  Launch(0, kPolicyAccepted);
  h->Frames(1);
  EXPECT_FALSE(Shown("PolicyPanel"));
  EXPECT_FALSE(Shown("ConsentPanel"));
  EXPECT_TRUE(Enabled("Play"));
  EXPECT_EQ(Count("ads InitializeAds"), 1);
  EXPECT_TRUE(h->Traced("ads showBanner"));
  h->Seconds(kSplash);
  Play("tap Play\nwait-scene 1 2");
  EXPECT_TRUE(h->Traced("ads HideBanner"));
}

TEST_F(FrontendTest, ThePrivacyTextLocksTheMenuAndBackKeyUntilItsOk) {
  Launch(0, kPolicyAccepted);
  h->Seconds(kSplash);
  Play("tap privacybtn\nwait 0.5");
  EXPECT_TRUE(Shown("PrivacyText"));
  EXPECT_FALSE(Enabled("Play"));
  EXPECT_FALSE(Enabled("privacybtn"));
  Play("key back\nwait 0.5");
  EXPECT_NEAR(DialogAt().x, 10, 1e-4);

  TapUi("PrivacyTextOk");
  EXPECT_FALSE(Shown("PrivacyText"));
  EXPECT_TRUE(Enabled("Play"));
  Play("key back\nwait 0.5");
  EXPECT_NEAR(DialogAt().x, 0, 1e-4);
}

TEST_F(FrontendTest, ThePrivacyTextLetsThePlayerChangeTheAdsAnswer) {
  Launch(0, kPolicyAccepted);
  h->Seconds(kSplash);
  Play("tap privacybtn\nwait 0.5");
  TapUi("AdChoices");
  EXPECT_TRUE(Shown("ConsentPanel"));
  TapUi("ConsentDecline");
  EXPECT_EQ(Pref("ConsentSet"), 0);
  EXPECT_FALSE(Shown("ConsentPanel"));
  // Still under the privacy text: its OK gives the menu back.
  EXPECT_TRUE(Shown("PrivacyText"));
  EXPECT_FALSE(Enabled("Play"));
  TapUi("PrivacyTextOk");
  EXPECT_TRUE(Enabled("Play"));
}

// ---- quit dialog ----

TEST_F(FrontendTest, BackTwiceOpensTheDialogOnceAndNoGivesTheMenuBack) {
  Launch(0, kPolicyAccepted);
  h->Seconds(kSplash);
  Play("key back\nwait 0.1\nkey back\nwait 0.4");
  EXPECT_NEAR(DialogAt().x, 0, 1e-4);
  EXPECT_FALSE(game::ExitDialog::exitcheck);
  EXPECT_TRUE(game::GameManager::Instance().b_ExitDialogEnable);
  for (const char* b : {"Play", "privacybtn"}) EXPECT_FALSE(Enabled(b)) << b;

  TapUi("BtnNo");
  h->Seconds(0.4);
  EXPECT_NEAR(DialogAt().x, 10, 1e-4);
  EXPECT_FALSE(game::GameManager::Instance().b_ExitDialogEnable);
  for (const char* b : {"Play", "privacybtn"}) EXPECT_TRUE(Enabled(b)) << b;
  EXPECT_FALSE(h->world.quitRequested());

  Play("key back\nwait 0.4");  // and it opens again
  EXPECT_NEAR(DialogAt().x, 0, 1e-4);
  TapUi("BtnYes");
  EXPECT_TRUE(h->world.quitRequested());
}

// ---- sound ----

TEST_F(FrontendTest, TheSoundButtonAndTheMKeyMuteEverythingAndTheSettingOutlivesTheLaunch) {
  Launch(0, kPolicyAccepted);
  h->Seconds(kSplash);
  auto* audio = h->world.System<engine::AudioSystem>();
  auto icon = [&] { return Find("SoundBtn")->Get<engine::SpriteRenderer>()->sprite; };
  EXPECT_FALSE(audio->muted());
  EXPECT_EQ(icon(), "sound-on");

  Play("tap SoundBtn\nwait 0.5");
  EXPECT_TRUE(audio->muted());
  EXPECT_EQ(Pref("SoundOff"), 1);
  EXPECT_EQ(icon(), "sound-off");

  Play("key sound\nwait 0.1");
  EXPECT_FALSE(audio->muted());
  EXPECT_EQ(Pref("SoundOff"), 0);
  EXPECT_EQ(icon(), "sound-on");

  Play("key sound\nwait 0.1");
  Relaunch(0);
  h->Frames(1);
  EXPECT_TRUE(h->world.System<engine::AudioSystem>()->muted());
  EXPECT_EQ(icon(), "sound-off");
  // The M key works in the other scenes too: the setting rides on the music object.
  h->Seconds(kSplash);
  Play("tap Play\nwait-scene 1 2\nkey sound\nwait 0.1");
  EXPECT_FALSE(h->world.System<engine::AudioSystem>()->muted());
}

TEST_F(FrontendTest, ReturningToTheMenuLeavesExactlyOneMusicObjectThatNeverRestarted) {
  Launch(0, kPolicyAccepted);
  h->Frames(1);
  auto* music = Find("BgMusic")->Get<engine::AudioSource>();
  ASSERT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip, "music");
  EXPECT_TRUE(music->loop);
  unsigned serial = music->playSerial();
  h->Seconds(kSplash);
  Play("tap Play\nwait-scene 1 2\nwait 1");
  h->world.LoadScene(0);  // as the drinks scene's home button does
  h->Frames(2);
  int copies = 0;
  for (engine::GameObject* o : h->world.Objects())
    copies += o->Get<game::BgSoundController>() != nullptr;
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(Find("BgMusic")->Get<engine::AudioSource>(), music);
  EXPECT_EQ(music->playSerial(), serial);
  EXPECT_TRUE(music->isPlaying());
}

// ---- scene-file mistakes ----

TEST(FrontendSceneFile, AMissingOrWrongPanelFieldFailsAtLoadNamingTheField) {
  struct Case {
    const char* object;
    const char* field;
    nlohmann::json value;  // null: the field is left out
    const char* expected;
  };
  const Case cases[] = {
      {"MainMenu", "privacyBtnCheck", nullptr,
       "behaviours.MainMenu.privacyBtnCheck: required, not set"},
      {"PolicyPanel", "PolicyButton", "PolicyTitle",
       "behaviours.AdsConsent.PolicyButton: \"PolicyTitle\" has no \"button\""},
      {"ConcentAndPolicy", "consentPanel", nullptr,
       "behaviours.ConcentAndPolicy.consentPanel: required, not set"},
  };
  namespace fs = std::filesystem;
  const fs::path assets = FOODTRUCK_SOURCE_ASSETS;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    nlohmann::json scene = engine::ReadJsonFile(assets / "scenes" / "00-menu.json");
    bool changed = false;
    for (auto& o : scene["objects"])
      if (o["name"] == c.object)
        for (auto& b : o["behaviours"]) {
          if (c.value.is_null())
            b.erase(c.field);
          else
            b[c.field] = c.value;
          changed = true;
        }
    ASSERT_TRUE(changed);
    std::string error = testing_support::LoadErrorOf(scene, "00-menu.json");
    ASSERT_FALSE(error.empty()) << "the scene loaded";
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// ---- level selection ----

namespace {

class LevelsTest : public FrontendTest {
 protected:
  static constexpr double kOverlay = 3.7;

  // Runs until scene `n` has been asked for. Scenes still being built elsewhere may be missing;
  // the request is what counts here.
  bool Requests(int n, double seconds = 2) {
    const std::string line = "scene " + std::to_string(n);
    try {
      for (double t = 0; t < seconds && !h->Traced(line); t += engine::World::kFrameTime)
        h->Frames(1);
    } catch (const engine::LoadError&) {
    }
    return h->Traced(line);
  }
  float LockAlpha() { return Find("Lock")->Get<engine::SpriteRenderer>()->DrawnColor().a; }
  float WhiteAlpha() { return Any("Whitebg")->Get<engine::SpriteRenderer>()->DrawnColor().a; }
  engine::Camera& Cam() { return *Any("PixoCamera")->Get<engine::Camera>(); }
  // Some frames apart the pulse has moved the board's scale.
  bool Pulsing(const std::string& board) {
    float a = Find(board)->localScale.x;
    h->Seconds(0.1);
    return Find(board)->localScale.x != a;
  }
};

}  // namespace

TEST_F(LevelsTest, TheDrinksBoardIsLockedOnAFreshInstall) {
  Launch(1, kPolicyAccepted);
  h->Seconds(kOverlay);
  EXPECT_FALSE(Shown("LoadingOverlay"));
  EXPECT_FLOAT_EQ(LockAlpha(), 1);
  EXPECT_FALSE(Enabled("Shop2Board"));
  EXPECT_FALSE(Find("Shop2Board")->Get<game::Arrow1Effect>());
  EXPECT_FALSE(Pulsing("Shop2Board"));
  Play("tap Shop2Board\nwait 0.5");
  EXPECT_FALSE(h->Traced("step SelectionS.Board2Btn"));
  EXPECT_EQ(h->world.sceneIndex(), 1);
}

TEST_F(LevelsTest, AfterACompletedOrderTheDrinksBoardIsOpenAndPulsingAlsoAfterARestart) {
  Launch(1, kPolicyAccepted);
  h->store.SetInt("lock", 1);  // what the delivery scene stores at the end of an order
  h->world.LoadScene(1);       // and then it returns here
  h->Frames(1);
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch ? "after a restart" : "after the order");
    h->Seconds(kOverlay);
    EXPECT_FLOAT_EQ(LockAlpha(), 0);
    EXPECT_TRUE(Enabled("Shop2Board"));
    EXPECT_TRUE(Pulsing("Shop2Board"));
    if (launch == 0) Relaunch(1);
  }
  Play("tap Shop2Board");
  EXPECT_TRUE(Requests(5));
  EXPECT_TRUE(h->Traced("step SelectionS.Board2Btn"));
}

TEST_F(LevelsTest, TheBoardsWaitForTheLoadingOverlay) {
  Launch(1, kPolicyAccepted);
  h->Seconds(1);
  EXPECT_TRUE(Shown("LoadingOverlay"));
  EXPECT_TRUE(h->Traced("ads showBanner"));
  Play("tap Shop1Board\nwait 0.5");
  EXPECT_FALSE(h->Traced("step SelectionS.Board1Btn"));
  ASSERT_EQ(h->world.sceneIndex(), 1);
  h->Seconds(kOverlay - 1.5);
  EXPECT_FALSE(Shown("LoadingOverlay"));
  EXPECT_FLOAT_EQ(WhiteAlpha(), 0);  // the white cover cleared underneath
  EXPECT_EQ(Count("ads ShowInterstitial"), 1);
  Play("tap Shop1Board");
  EXPECT_TRUE(Requests(2));
}

TEST_F(LevelsTest, TheFirstBoardStartsANewOrderEvenAfterACompletedOne) {
  // A completed order leaves the delivery scene's resume flag set.
  Launch(1, kPolicyAccepted, {{"Resumes", "true"}});
  h->Seconds(kOverlay);
  Play("tap Shop1Board");
  EXPECT_TRUE(Requests(2));
  EXPECT_FALSE(game::GameManager::Instance().Resumes);
}

TEST_F(LevelsTest, TheThirdBoardStopsThePulsePlaysItsFilmAndComesBackToTheBoards) {
  Launch(1, {{"PolicyOff", 100}, {"ConsentSet", 1}, {"lock", 1}});
  h->Seconds(kOverlay + 0.05);  // mid-pulse
  ASSERT_NE(Find("Shop2Board")->localScale.x, 1);
  Play("tap Shop3Board\nwait-step ThirdTruckStart 1");
  h->Frames(1);
  for (const char* b : {"Shop1Board", "Shop2Board", "Shop3Board"}) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(Enabled(b));
    EXPECT_FALSE(Find(b)->Get<engine::BoxCollider>()->enabled);
    EXPECT_EQ(Find(b)->localScale.x, 1);
  }
  EXPECT_FALSE(Find("Shop2Board")->Get<game::Arrow1Effect>());
  EXPECT_FALSE(Pulsing("Shop2Board"));
  auto* truck = Find("Truck2")->Get<engine::SpriteRenderer>();
  EXPECT_EQ(truck->sprite, "truck-4");
  EXPECT_EQ(truck->sortingOrder, 1);

  Play("wait-step Third2Truck 6");
  EXPECT_EQ(truck->sprite, "truck-1");
  EXPECT_EQ(truck->sortingOrder, 5);
  Play("wait-step Bus3Stop 4");
  EXPECT_FLOAT_EQ(Cam().zoom, 1);

  // The zoom grows by 0.005 a frame until it passes 2.84; then the screen turns white.
  Play("wait-step SecondLavel 10");
  EXPECT_GT(Cam().zoom, 2.84f);
  EXPECT_LT(Cam().zoom, 2.85f);
  EXPECT_FLOAT_EQ(WhiteAlpha(), 1);
  engine::Vec3 cam = Find("PixoCamera")->Position();
  EXPECT_NEAR(cam.x, 1.67, 1e-3);
  EXPECT_NEAR(cam.y, 1.61, 1e-3);
  float zoom = Cam().zoom;
  h->Seconds(0.5);
  EXPECT_FLOAT_EQ(Cam().zoom, zoom);  // the film is over: nothing zooms on

  // Not a dead end: "Coming soon" in the middle of the view, then the map again.
  ASSERT_TRUE(Shown("ComingSoon"));
  EXPECT_NEAR(Find("ComingSoon")->Position().x, 1.67, 1e-3);
  Play("wait-step BoardsBack 4");
  EXPECT_FALSE(Shown("ComingSoon"));
  EXPECT_FLOAT_EQ(WhiteAlpha(), 0);
  EXPECT_FLOAT_EQ(Cam().zoom, 1);
  EXPECT_NEAR(Find("PixoCamera")->Position().x, 0, 1e-4);
  for (const char* b : {"Shop1Board", "Shop2Board", "Shop3Board"}) EXPECT_TRUE(Enabled(b)) << b;
  EXPECT_TRUE(Pulsing("Shop2Board"));
  EXPECT_NEAR(Find("Truck2")->Position().y, 4.6, 1e-3);

  // And the film plays again.
  Play("tap Shop3Board\nwait-step SecondLavel 20");
  EXPECT_GT(Cam().zoom, 2.84f);
}

TEST_F(LevelsTest, AZoomAlreadyPastTheLimitEndsTheFilmAfterOneIteration) {
  Launch(1, kPolicyAccepted);
  h->Seconds(kOverlay);
  Cam().zoom = 3;
  h->world.SendMessage(Find("SelectionS"), "Bus3Stop");
  h->Frames(1);
  EXPECT_FLOAT_EQ(Cam().zoom, 3.005f);
  Play("wait-step SecondLavel 1");
  EXPECT_FLOAT_EQ(Cam().zoom, 3.005f);
}

TEST_F(LevelsTest, TheFirstFilmsCameraMoveEndsFirstAndDoublesTheZoomThenClearsTheResumeFlag) {
  Launch(1, kPolicyAccepted, {{"Resumes", "true"}});
  h->Seconds(kOverlay);
  h->world.SendMessage(Find("SelectionS"), "FirstTruckStart");
  Play("wait-step FirstLavel 30");
  // At 60 frames a second the 5 s camera move ends at zoom 2.5: its completion starts a second
  // routine beside the first.
  EXPECT_EQ(Count("step SelectionS.Bus1Stop"), 2);
  EXPECT_GT(Cam().zoom, 2.84f);
  EXPECT_LT(Cam().zoom, 2.86f);
  EXPECT_FALSE(game::GameManager::Instance().Resumes);
}
