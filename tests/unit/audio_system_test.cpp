// Audio sources in simulated time, the "audio" scene-file key, the clip library, and what the
// mixer output makes of the sources (on SDL's disk driver, which writes the mix to a file).
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/synth.hpp"
#include "platform/audio_source.hpp"
#include "platform/core_components.hpp"
#include "platform/errors.hpp"
#include "platform/frame_work.hpp"
#include "platform/json_file.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sound/sound.hpp"
#include "platform/world.hpp"

namespace fs = std::filesystem;
using engine::AudioSource;
using engine::AudioSystem;
using engine::World;

namespace {

// 0.31 s is not a whole number of frames, so the frame in which it ends is unambiguous.
constexpr const char* kBlip = R"({"duration": 0.31, "layers": [{"wave": "sine", "freq": 880}]})";
constexpr const char* kHum =
    R"({"loop": true, "duration": 0.5, "layers": [{"wave": "triangle", "freq": 220}]})";
constexpr const char* kBroken = R"({"layers": [{"wave": "wobble", "freq": 440}]})";

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

int FramesFor(double seconds) {
  return static_cast<int>(std::ceil(seconds / World::kFrameTime));
}

// A fresh assets folder with three recipes and room for scene files.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');  // parameterised suites
    dir = fs::temp_directory_path() / ("foodtruck-audio-" + name);
    fs::remove_all(dir);
    assets = dir / "assets";
    WriteFile(assets / "sounds" / "Blip.json", kBlip);
    WriteFile(assets / "sounds" / "Hum.json", kHum);
    WriteFile(assets / "sounds" / "Broken.json", kBroken);
    engine::RegisterCoreComponents(registry);
    engine::RegisterSound(registry);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Scene(const std::string& name, const std::string& text) {
    fs::path p = assets / "scenes" / name;
    WriteFile(p, text);
    return p;
  }
  AudioSource* Source(World& w, const std::string& name, const std::string& clip,
                      bool loop = false) {
    auto* s = w.Create(name)->Add<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    return s;
  }
  static void Run(World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.Frame();
  }

  fs::path dir, assets;
  engine::Registry registry;
};

using AudioClock = SoundTest;

TEST_F(AudioClock, OneShotEndsAtItsLengthLoopDoesNot) {
  World world;
  AudioSystem& sound = engine::InstallSound(world, assets, false);
  double length = sound.clips().Get("Blip").Duration();
  ASSERT_NEAR(length, 0.31, 1e-3);
  AudioSource* once = Source(world, "Once", "Blip");
  AudioSource* looped = Source(world, "Looped", "Blip", true);
  once->Play();
  looped->Play();
  Run(world, FramesFor(length) - 1);
  EXPECT_TRUE(once->isPlaying());
  world.Frame();
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->position(), 0);
  Run(world, 3 * FramesFor(length));
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_GE(looped->position(), 0);
  EXPECT_LT(looped->position(), length);
}

TEST_F(AudioClock, PlayRestartsFromTheBeginningAndStopStops) {
  World world;
  double length = engine::InstallSound(world, assets, false).clips().Get("Blip").Duration();
  AudioSource* s = Source(world, "S", "Blip");
  s->Play();
  Run(world, 10);
  EXPECT_NEAR(s->position(), 10 * World::kFrameTime, 1e-6);
  s->Play();
  EXPECT_EQ(s->position(), 0);
  // The restart gets the clip's whole length again.
  Run(world, FramesFor(length) - 1);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  world.Frame();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->position(), 0);
}

TEST_F(AudioClock, OneShotsLeaveThePlayStateAlone) {
  World world;
  engine::InstallSound(world, assets, false);
  AudioSource* s = Source(world, "S", "Blip");
  s->PlayOneShot();
  world.Frame();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->TakeOneShots(), 0);  // handed to the output in that frame
}

TEST_F(AudioClock, ASourceOnAnInactiveObjectStops) {
  World world;
  engine::InstallSound(world, assets, false);
  AudioSource* s = Source(world, "S", "Hum", true);
  s->Play();
  world.Frame();
  s->gameObject().SetActive(false);
  world.Frame();
  EXPECT_FALSE(s->isPlaying());
  s->gameObject().SetActive(true);
  Run(world, 2);
  EXPECT_FALSE(s->isPlaying());
}

using PlayOnAwake = SoundTest;

TEST_F(PlayOnAwake, StartsWithTheSceneOrWhenItsObjectFirstBecomesActive) {
  Scene("00-a.json", R"({"objects": [
      {"name": "Music", "audio": {"clip": "Hum", "loop": true, "playOnAwake": true}},
      {"name": "Quiet", "audio": {"clip": "Hum", "loop": true}},
      {"name": "Later", "active": false,
       "audio": {"clip": "Hum", "loop": true, "playOnAwake": true}}]})");
  World world;
  engine::InstallSound(world, assets, false);
  engine::SceneLoader loader(registry, assets);
  world.SetSceneBuilder([&](World& w, int i) { loader.Build(w, i); });
  world.LoadSceneNow(0);
  // Before the first frame, so a controller's first Tick sees the music playing.
  EXPECT_TRUE(world.FindAny("Music")->Get<AudioSource>()->isPlaying());
  EXPECT_FALSE(world.FindAny("Quiet")->Get<AudioSource>()->isPlaying());
  AudioSource* later = world.FindAny("Later")->Get<AudioSource>();
  Run(world, 5);
  EXPECT_FALSE(later->isPlaying());
  later->gameObject().SetActive(true);
  world.Frame();
  EXPECT_TRUE(later->isPlaying());
  // Only the first activation wakes it.
  later->Stop();
  later->gameObject().SetActive(false);
  world.Frame();
  later->gameObject().SetActive(true);
  Run(world, 2);
  EXPECT_FALSE(later->isPlaying());
}

TEST_F(PlayOnAwake, PersistentMusicPlaysOnThroughSceneLoads) {
  Scene("00-menu.json", R"({"objects": [{"name": "Music", "persistent": true,
      "audio": {"clip": "Hum", "loop": true, "playOnAwake": true}}]})");
  Scene("01-next.json", R"({"objects": [{"name": "Other"}]})");
  World world;
  engine::InstallSound(world, assets, false);
  engine::SceneLoader loader(registry, assets);
  world.SetSceneBuilder([&](World& w, int i) { loader.Build(w, i); });
  world.LoadSceneNow(0);
  AudioSource* music = world.FindAny("Music")->Get<AudioSource>();
  Run(world, 12);
  unsigned serial = music->playSerial();
  world.LoadScene(1);
  world.Frame();  // 13th frame; the load happens at its end
  ASSERT_EQ(world.sceneIndex(), 1);
  world.Frame();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->playSerial(), serial);
  EXPECT_NEAR(music->position(), 14 * World::kFrameTime, 1e-6);
}

struct KeyError {
  const char* audio;  // the value of the "audio" key
  std::vector<std::string> mentions;
};

class AudioKey : public SoundTest, public ::testing::WithParamInterface<KeyError> {};

TEST_P(AudioKey, NamesFileObjectAndField) {
  fs::path file = Scene("00-bad.json", std::string(R"({"objects": [{"name": "Kabab1",
      "children": [{"name": "KababCook1", "audio": )") +
                                           GetParam().audio + "}]}]}");
  World world;
  engine::InstallSound(world, assets, false);
  engine::SceneLoader loader(registry, assets);
  try {
    loader.BuildFile(world, file);
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find(file.string()), std::string::npos) << what;
    EXPECT_NE(what.find("object \"KababCook1\""), std::string::npos) << what;
    for (const std::string& m : GetParam().mentions)
      EXPECT_NE(what.find(m), std::string::npos) << "no \"" << m << "\" in: " << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, AudioKey,
    ::testing::Values(
        KeyError{R"({"clip": "Sizzle"})", {"audio.clip", "no sound \"Sizzle\"", "Sizzle.json"}},
        KeyError{R"({"loop": true})", {"audio.clip", "missing"}},
        KeyError{R"({"clip": 7})", {"audio.clip", "expected a string"}},
        KeyError{R"({"clip": "Hum", "loop": "yes"})", {"audio.loop", "true or false"}},
        KeyError{R"({"clip": "Hum", "volume": 1.5})", {"audio.volume", "0 to 1"}},
        KeyError{R"({"clip": "Hum", "volume": -0.1})", {"audio.volume", "0 to 1"}},
        KeyError{R"({"clip": "Hum", "playOnAwake": 1})", {"audio.playOnAwake"}},
        KeyError{R"({"clip": "Hum", "pitch": 2})", {"audio.pitch", "unknown field"}},
        KeyError{R"("Hum")", {"audio", "expected an object"}},
        // A broken recipe fails the scene that uses it, naming the recipe's file and field.
        KeyError{R"({"clip": "Broken"})", {"audio.clip", "Broken.json", "layers[0].wave"}}));

TEST_F(SoundTest, AudioKeySetsTheSource) {
  fs::path file = Scene("00-ok.json", R"({"objects": [
      {"name": "Oven", "audio": {"clip": "Hum", "loop": true, "volume": 0.25}},
      {"name": "Front1", "audio": {"clip": "Blip"}}]})");
  World world;
  engine::InstallSound(world, assets, false);
  engine::SceneLoader(registry, assets).BuildFile(world, file);
  AudioSource* oven = world.FindAny("Oven")->Get<AudioSource>();
  AudioSource* front = world.FindAny("Front1")->Get<AudioSource>();
  EXPECT_EQ(oven->clip, "Hum");
  EXPECT_TRUE(oven->loop);
  EXPECT_FLOAT_EQ(oven->volume, 0.25f);
  EXPECT_FALSE(oven->playOnAwake);
  EXPECT_EQ(front->clip, "Blip");
  EXPECT_FALSE(front->loop);
  EXPECT_FLOAT_EQ(front->volume, 1);
}

TEST_F(SoundTest, LibrarySynthesisesOnceAndKeepsTheClipForTheRun) {
  engine::ClipLibrary clips(assets / "sounds");
  const engine::audio::Clip& first = clips.Get("Hum");
  EXPECT_TRUE(first.loop);
  // The recipe is not read again: the cached clip outlives its file.
  fs::remove(assets / "sounds" / "Hum.json");
  EXPECT_EQ(&clips.Get("Hum"), &first);
  EXPECT_FALSE(clips.Exists("Hum"));
  engine::ClipLibrary fresh(assets / "sounds");
  EXPECT_THROW(fresh.Get("Hum"), engine::LoadError);
}

TEST_F(SoundTest, SceneLoadRendersTheClipsItUsesIntoTheWorldsLibrary) {
  fs::path file = Scene("00-ok.json", R"({"objects": [{"name": "A", "audio": {"clip": "Blip"}},
      {"name": "B", "audio": {"clip": "Blip"}}]})");
  World world;
  AudioSystem& sound = engine::InstallSound(world, assets, false);
  engine::SceneLoader(registry, assets).BuildFile(world, file);
  EXPECT_TRUE(sound.clips().Loaded("Blip"));
  EXPECT_FALSE(sound.clips().Loaded("Hum"));  // no scene uses it yet
}

TEST_F(SoundTest, LibraryErrorsNameTheRecipeFile) {
  engine::ClipLibrary clips(assets / "sounds");
  struct Case {
    const char* name;
    std::vector<std::string> mentions;
  } cases[] = {{"Missing", {"Missing.json", "no such sound recipe"}},
               {"Broken", {"Broken.json", "layers[0].wave", "wobble"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      clips.Get(c.name);
      ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
      for (const std::string& m : c.mentions)
        EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
    }
  }
}

TEST_F(SoundTest, WithoutThreadsClipsAreMadeBetweenFramesInSlicesShortestFirst) {
  // 400 voices of half a second: more than one slice of a frame's work.
  WriteFile(assets / "sounds" / "Long.json",
            R"({"duration": 2, "layers": [{"wave": "sine", "freq": 220, "length": 0.5,
                "repeat": {"every": 0.003, "count": 400}}]})");
  engine::ClipLibrary clips(assets / "sounds", engine::ClipLibrary::Samples::kBetweenFrames);
  clips.Get("Long");
  EXPECT_FALSE(clips.Rendered("Long"));  // nothing is made until a frame leaves time for it
  engine::RunFrameWork(0);               // one slice of it
  EXPECT_FALSE(clips.Rendered("Long"));
  clips.Get("Blip");
  // The short clip asked for meanwhile goes first: the long one gets no slice until it is made
  // (a slice is 2 ms of work, so on a busy machine the short one may need more than one).
  for (int frame = 0; frame < 1000 && !clips.Rendered("Blip"); ++frame) {
    engine::RunFrameWork(0);
    EXPECT_FALSE(clips.Rendered("Long"));
  }
  EXPECT_TRUE(clips.Rendered("Blip"));
  clips.FinishRendering();  // makes the rest at once, with no worker to wait for
  EXPECT_TRUE(clips.Rendered("Long"));
  EXPECT_FALSE(engine::RunFrameWork(1.0));
  // Made in pieces, it is the clip made at once.
  const fs::path file = assets / "sounds" / "Long.json";
  EXPECT_EQ(clips.Get("Long").samples,
            engine::audio::Synthesize(engine::ReadJsonFile(file), file.string()).samples);
}

TEST_F(SoundTest, AHeldLibraryMakesNoSamplesUntilResumedOrFinished) {
  struct Case {
    const char* name;
    void (*release)(engine::ClipLibrary&);
  } cases[] = {{"resumed", [](engine::ClipLibrary& c) { c.Resume(); }},
               {"finished while held", [](engine::ClipLibrary&) {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ClipLibrary clips(assets / "sounds");
    clips.Hold();
    EXPECT_GT(clips.Get("Blip").frames, 0u);  // the length is there at once
    EXPECT_FALSE(clips.Rendered("Blip"));     // no worker runs while held
    c.release(clips);
    clips.FinishRendering();  // must not wait for a worker that was never started
    EXPECT_TRUE(clips.Rendered("Blip"));
  }
}

TEST_F(SoundTest, PreparedClipsAreMadeAheadAndABadNameWaitsForItsScene) {
  engine::ClipLibrary clips(assets / "sounds");
  clips.Prepare({"Blip", "Missing", "Broken", "Blip", ""});
  EXPECT_TRUE(clips.Loaded("Blip"));
  EXPECT_FALSE(clips.Loaded("Missing"));
  EXPECT_FALSE(clips.Loaded("Broken"));
  clips.FinishRendering();
  EXPECT_TRUE(clips.Rendered("Blip"));
  // The scene that uses the broken one still hears why.
  EXPECT_THROW(clips.Get("Broken"), engine::LoadError);
  // A silent library makes nothing ahead: only lengths count there, read when asked for.
  engine::ClipLibrary silent(assets / "sounds", engine::ClipLibrary::Samples::kNone);
  silent.Prepare({"Blip"});
  EXPECT_FALSE(silent.Loaded("Blip"));
}

TEST(ClipLengths, AMeasuredClipIsAsLongAsTheRenderedOneForEveryGameSound) {
  engine::ClipLibrary measured(fs::path(FOODTRUCK_SOURCE_ASSETS) / "sounds",
                               engine::ClipLibrary::Samples::kNone);
  int recipes = 0;
  for (const auto& file : fs::directory_iterator(fs::path(FOODTRUCK_SOURCE_ASSETS) / "sounds")) {
    if (file.path().extension() != ".json") continue;
    SCOPED_TRACE(file.path().string());
    ++recipes;
    const engine::audio::Clip& clip = measured.Get(file.path().stem().string());
    engine::audio::Clip rendered = engine::audio::LoadRecipeFile(file.path());
    EXPECT_TRUE(clip.samples.empty());
    EXPECT_EQ(clip.frames, rendered.samples.size());
    EXPECT_EQ(clip.loop, rendered.loop);
  }
  EXPECT_GT(recipes, 0);
}

// An audible output that records what it was handed.
class RecordingOutput : public engine::AudioOutput {
 public:
  struct Seen {
    int oneShots = 0;
    int unrendered = 0;  // frames that carried a clip without its samples
  };
  explicit RecordingOutput(Seen& seen) : seen_(seen) {}
  bool audible() const override { return true; }
  void Sync(std::span<const engine::SourceFrame> sources) override {
    for (const engine::SourceFrame& s : sources) {
      if (s.clip && s.clip->samples.size() != s.clip->frames) ++seen_.unrendered;
      if (s.oneShots > 0) {
        EXPECT_NE(s.clip, nullptr) << "one-shots without a clip";
        seen_.oneShots += s.oneShots;
      }
    }
  }
  void SetPaused(bool) override {}
  void SetMuted(bool) override {}

 private:
  Seen& seen_;
};

// Three taps before the clip exists sound once when it does, not three times at once.
TEST_F(SoundTest, OneShotsAskedForBeforeTheClipIsSynthesisedSoundOnceWhenItIs) {
  // Long enough that its synthesis usually outlasts the first frames.
  WriteFile(assets / "sounds" / "Long.json",
            R"({"duration": 4, "layers": [{"wave": "saw", "freq": 110, "vibrato": {"rate": 5,
                "depth": 0.3}, "filter": {"type": "lowpass", "freq": 300, "to": 3000}}]})");
  RecordingOutput::Seen seen;
  World world;
  auto owned =
      std::make_unique<AudioSystem>(assets / "sounds", std::make_unique<RecordingOutput>(seen));
  AudioSystem& sound = *owned;
  world.AddSystem(engine::FrameSystem::Effects, std::move(owned));
  AudioSource* s = Source(world, "Front1", "Long");
  s->PlayOneShot();
  s->PlayOneShot();
  world.Frame();
  s->PlayOneShot();
  world.Frame();
  sound.clips().FinishRendering();
  Run(world, 3);
  EXPECT_EQ(seen.oneShots, 1);
  EXPECT_EQ(seen.unrendered, 0);
  s->PlayOneShot();  // once made, every one-shot sounds
  s->PlayOneShot();
  Run(world, 1);
  EXPECT_EQ(seen.oneShots, 3);
}

TEST_F(SoundTest, ARecipeThatRendersSilenceIsReportedOnceAndNeverPlays) {
  WriteFile(assets / "sounds" / "Mute.json",
            R"({"layers": [{"wave": "sine", "freq": 440, "gain": 0}]})");
  for (auto samples :
       {engine::ClipLibrary::Samples::kBackground, engine::ClipLibrary::Samples::kBetweenFrames}) {
    SCOPED_TRACE(samples == engine::ClipLibrary::Samples::kBackground ? "worker" : "between frames");
    engine::ClipLibrary clips(assets / "sounds", samples);
    EXPECT_GT(clips.Get("Mute").frames, 0u);  // its length is known before anything renders
    clips.FinishRendering();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(clips.Rendered("Mute"));
    EXPECT_FALSE(clips.Rendered("Mute"));
    std::string log = ::testing::internal::GetCapturedStderr();
    auto first = log.find("renders silence");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("Mute.json"), std::string::npos) << log;
    EXPECT_EQ(log.find("renders silence", first + 1), std::string::npos) << log;
  }
}

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(SoundTest, WithoutAnAudioDeviceTheGameRunsSilentAndSaysSoOnce) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  World world;
  ::testing::internal::CaptureStderr();
  AudioSystem& sound = engine::InstallSound(world, assets, true);
  AudioSource* s = Source(world, "S", "Blip");
  s->Play();
  Run(world, 30);
  sound.SetMuted(true);
  sound.SetPaused(true);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(sound.audible());
  EXPECT_TRUE(sound.muted());
  EXPECT_FALSE(s->isPlaying());  // the clock ran as it does with sound
  auto first = log.find("no audio device");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("no audio device", first + 1), std::string::npos) << log;
}

// The mixer on SDL's disk driver: a real device whose output is a file of what would be heard.
class Mixer : public SoundTest {
 protected:
  static constexpr size_t kFrameBytes = sizeof(int16_t);  // the output is mono 16-bit, as clips
  static constexpr size_t kBuffer = 1024;                 // frames per device buffer

  void SetUp() override {
    SoundTest::SetUp();
    capture = dir / "mix.raw";
    driver.emplace("SDL_AUDIODRIVER", "disk");
    file.emplace("SDL_DISKAUDIOFILE", capture.string());
    sound = &engine::InstallSound(world, assets, true);
    ASSERT_TRUE(sound->audible());
    // The cases are about what is heard once the clips are synthesised.
    for (const char* clip : {"Blip", "Hum"}) sound->clips().Get(clip);
    sound->clips().FinishRendering();
  }

  // The `frames` frames the device writes from byte `from` of its output, once it has.
  std::vector<int16_t> Captured(size_t from, size_t frames) {
    size_t to = from + frames * kFrameBytes;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fs::file_size(capture) < to && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(fs::file_size(capture), to) << "the device stopped writing";
    std::ifstream in(capture, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> samples(frames);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(to - from));
    return samples;
  }

  // Peak level of the next `buffers` device buffers, after `skip` buffers that may have been
  // mixed before the last change.
  float PeakAhead(int buffers, int skip = 2) {
    int peak = 0;
    for (int16_t s :
         Captured(fs::file_size(capture) + skip * kBuffer * kFrameBytes, buffers * kBuffer))
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0f;
  }

  // Channels sounding and not on their way out.
  static std::vector<int> Sounding() {
    std::vector<int> out;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch) && Mix_FadingChannel(ch) != MIX_FADING_OUT) out.push_back(ch);
    return out;
  }

  fs::path capture;
  std::optional<ScopedEnv> driver, file;
  World world;  // after the variables: the device closes before they are restored
  AudioSystem* sound = nullptr;
};

TEST_F(Mixer, WhatIsHeardFollowsPlayMutePauseAndStop) {
  AudioSource* hum = Source(world, "Oven", "Hum", true);
  EXPECT_EQ(PeakAhead(2), 0);
  hum->Play();
  world.Frame();
  EXPECT_GT(PeakAhead(3), 0.2f);
  sound->SetMuted(true);
  EXPECT_TRUE(sound->muted());
  EXPECT_EQ(PeakAhead(3), 0);
  world.Frame();
  EXPECT_TRUE(hum->isPlaying());  // muting silences, it does not stop
  sound->SetMuted(false);
  EXPECT_GT(PeakAhead(3), 0.2f);
  sound->SetPaused(true);
  EXPECT_EQ(PeakAhead(3), 0);
  sound->SetPaused(false);
  EXPECT_GT(PeakAhead(3), 0.2f);
  hum->Stop();
  world.Frame();
  EXPECT_EQ(PeakAhead(3), 0);
}

// The mixer plays the clip's own samples: no copy in another format, nothing changed on the way.
TEST_F(Mixer, AClipAtFullVolumeIsHeardSampleForSampleAsItIsHeld) {
  const std::vector<int16_t>& held = sound->clips().Get("Blip").samples;
  const size_t first =
      std::find_if(held.begin(), held.end(), [](int16_t s) { return s != 0; }) - held.begin();
  ASSERT_LT(first, held.size());
  const size_t from = fs::file_size(capture);
  Source(world, "Once", "Blip")->PlayOneShot();
  world.Frame();
  std::vector<int16_t> heard = Captured(from, held.size() + 8 * kBuffer);
  auto start = std::find_if(heard.begin(), heard.end(), [](int16_t s) { return s != 0; });
  ASSERT_NE(start, heard.end()) << "nothing was heard";
  const size_t at = static_cast<size_t>(start - heard.begin());
  ASSERT_LE(at + held.size() - first, heard.size());
  EXPECT_TRUE(std::equal(held.begin() + static_cast<std::ptrdiff_t>(first), held.end(),
                         heard.begin() + static_cast<std::ptrdiff_t>(at)));
  // And then silence.
  EXPECT_TRUE(std::all_of(heard.begin() + static_cast<std::ptrdiff_t>(at + held.size() - first),
                          heard.end(), [](int16_t s) { return s == 0; }));
}

// A long loop is made as it plays, not held. It is heard as the held clip would be, sample for
// sample: from its start, round its loop point (where a note rings on over the start), held
// still through a pause, running on unheard through a mute, and fading at a stop. The device is
// paced faster than real time so that the loop comes round within the test.
class StreamedMixer : public Mixer {
 protected:
  // Longer than the shortest streamed loop: a tone all the way round (no buffer of it is
  // silent), and a note that rings on half a second past the loop point.
  static constexpr const char* kTune =
      R"({"loop": true, "duration": 5.3, "layers": [{"wave": "triangle", "freq": 110, "gain": 0.5},
          {"wave": "sine", "freq": 660, "start": 5.1, "length": 0.1, "env": {"release": 0.6}}]})";

  void SetUp() override {
    pace.emplace("SDL_DISKAUDIODELAY", "1");  // ms a device buffer
    Mixer::SetUp();
    WriteFile(assets / "sounds" / "Tune.json", kTune);
    sound->clips().Get("Tune");
    sound->clips().FinishRendering();
  }

  // Waits for the device to write `buffers` more buffers.
  void Await(size_t buffers) { Captured(fs::file_size(capture), buffers * kBuffer); }

  std::optional<ScopedEnv> pace;
};

TEST_F(StreamedMixer, ALongLoopMadeAsItPlaysIsHeardSampleForSampleAsIfItWereHeld) {
  const engine::audio::Clip& tune = sound->clips().Get("Tune");
  ASSERT_TRUE(tune.stream);
  EXPECT_TRUE(tune.samples.empty());
  EXPECT_FALSE(sound->clips().Get("Hum").samples.empty());  // a short loop is held whole
  const fs::path recipe = assets / "sounds" / "Tune.json";
  const std::vector<int16_t> held =
      engine::audio::Synthesize(engine::ReadJsonFile(recipe), recipe.string()).samples;
  const size_t n = held.size();
  ASSERT_EQ(tune.frames, n);

  const size_t bufferBytes = kBuffer * kFrameBytes;
  const size_t from = fs::file_size(capture) / bufferBytes * bufferBytes;
  AudioSource* music = Source(world, "Music", "Tune", true);
  music->Play();
  world.Frame();
  Await(n / kBuffer + 20);  // past the loop point
  sound->SetPaused(true);
  Await(6);
  sound->SetPaused(false);
  Await(30);
  sound->SetMuted(true);
  Await(6);
  sound->SetMuted(false);
  Await(30);
  // The mixer lowers a fade's volume by the clock, a device buffer at a time: a device that keeps
  // its pace mixes buffers a millisecond apart within the 12 ms fade, but one held up throughout
  // it (a busy machine) mixes none, and the sound just ends.
  const auto stopping = std::chrono::steady_clock::now();
  const size_t before = fs::file_size(capture);
  music->Stop();
  world.Frame();
  while (fs::file_size(capture) < before + 3 * bufferBytes &&
         std::chrono::steady_clock::now() - stopping < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  const bool keptPace = std::chrono::steady_clock::now() - stopping < std::chrono::milliseconds(10);
  Await(40);
  const std::vector<int16_t> heard = Captured(from, (fs::file_size(capture) - from) / kFrameBytes);

  // The play begins with a device buffer, at the clip's first sample.
  auto sounding = [](int16_t s) { return s != 0; };
  const size_t first = std::find_if(held.begin(), held.end(), sounding) - held.begin();
  const size_t sounds = std::find_if(heard.begin(), heard.end(), sounding) - heard.begin();
  ASSERT_LT(sounds, heard.size()) << "nothing was heard";
  ASSERT_GE(sounds, first);
  size_t i = sounds - first;
  EXPECT_EQ(i % kBuffer, 0u);
  auto silentBuffer = [&](size_t at) {
    return std::none_of(heard.begin() + at, heard.begin() + at + kBuffer, sounding);
  };
  // Whether the buffer at `i` is the held clip from frame `p` on, at a channel volume.
  size_t p = 0;
  auto asHeld = [&](int volume) {
    for (size_t k = 0; k < kBuffer; ++k)
      if (heard[i + k] != held[(p + k) % n] * volume / MIX_MAX_VOLUME) return false;
    return true;
  };
  auto more = [&] { return i + kBuffer <= heard.size(); };
  auto next = [&] { i += kBuffer, p += kBuffer; };
  auto asHeldUntilSilence = [&] {
    while (more() && !silentBuffer(i) && asHeld(MIX_MAX_VOLUME)) next();
    return i;
  };
  auto silenceUntil = [&] {
    while (more() && silentBuffer(i)) i += kBuffer;
    return i;
  };
  const size_t paused = asHeldUntilSilence();
  EXPECT_GT(p, n) << "not as held before the loop point, or paused before it";
  const size_t resumed = silenceUntil();
  EXPECT_GE(resumed - paused, kBuffer);
  const size_t muted = asHeldUntilSilence();  // on from where it was paused
  EXPECT_GT(muted, resumed) << "not as held after the pause";
  ASSERT_TRUE(more() && silentBuffer(i)) << "not as held after the pause";
  const size_t unmuted = silenceUntil();
  p += unmuted - muted;  // a muted clip plays on
  // Then on as held, until the stop's fade: each device buffer at a lower volume (the mixer
  // updates it a buffer at a time), to silence.
  EXPECT_GT(asHeldUntilSilence(), unmuted) << "not as held after the mute";
  int volume = MIX_MAX_VOLUME, faded = 0;
  for (; more() && !silentBuffer(i); next(), ++faded) {
    while (volume > 0 && !asHeld(volume)) --volume;
    ASSERT_GT(volume, 0) << "buffer " << faded << " of the fade is not the clip at one volume";
  }
  if (keptPace) {
    EXPECT_GT(faded, 0) << "the stop cut the sound off";
  }
  EXPECT_TRUE(std::none_of(heard.begin() + i, heard.end(), sounding)) << "after the fade";
}

TEST_F(Mixer, AChannelPerPlayingSourceAndPerOneShot) {
  AudioSource* hum = Source(world, "Oven", "Hum", true);
  hum->volume = 0.5f;
  hum->Play();
  world.Frame();
  std::vector<int> playing = Sounding();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(Mix_Volume(playing[0], -1), MIX_MAX_VOLUME / 2);
  hum->volume = 0.25f;
  world.Frame();
  EXPECT_EQ(Mix_Volume(playing[0], -1), MIX_MAX_VOLUME / 4);
  // Play on a playing source restarts it: the old sound goes, a new one begins.
  hum->Play();
  world.Frame();
  std::vector<int> restarted = Sounding();
  ASSERT_EQ(restarted.size(), 1u);
  EXPECT_NE(restarted[0], playing[0]);

  AudioSource* praise = Source(world, "Front3", "Blip");
  praise->PlayOneShot();
  praise->PlayOneShot();
  world.Frame();
  EXPECT_EQ(Sounding().size(), 3u);
  EXPECT_FALSE(praise->isPlaying());
  // Destroying the objects silences what they play.
  world.Destroy(&praise->gameObject());
  world.Destroy(&hum->gameObject());
  world.Frame();
  world.Frame();
  EXPECT_TRUE(Sounding().empty());
}

TEST_F(Mixer, AClipThatRunsOutPlaysToItsEndWhileStopCutsIt) {
  AudioSource* ends = Source(world, "Front1", "Blip");
  AudioSource* stopped = Source(world, "Task1", "Blip");
  ends->Play();
  stopped->Play();
  world.Frame();
  ASSERT_EQ(Sounding().size(), 2u);
  // Simulated time runs far ahead of the device here: the clip's end comes at once.
  Run(world, FramesFor(0.31) - 2);
  stopped->Stop();
  world.Frame();
  ASSERT_FALSE(ends->isPlaying());
  world.Frame();
  EXPECT_EQ(Sounding().size(), 1u);
}

TEST_F(Mixer, PersistentSourceKeepsItsSoundThroughSceneLoads) {
  Scene("00-menu.json", R"({"objects": [{"name": "Music", "persistent": true,
      "audio": {"clip": "Hum", "loop": true, "playOnAwake": true}},
      {"name": "Front1", "audio": {"clip": "Hum", "loop": true, "playOnAwake": true}}]})");
  Scene("01-next.json", R"({"objects": [{"name": "Other"}]})");
  engine::SceneLoader loader(registry, assets);
  world.SetSceneBuilder([&](World& w, int i) { loader.Build(w, i); });
  world.LoadSceneNow(0);
  Run(world, 3);
  std::vector<int> before = Sounding();
  ASSERT_EQ(before.size(), 2u);
  world.LoadSceneNow(1);
  world.Frame();
  // The scene's own sound went with it; the music's channel plays on, never restarted.
  std::vector<int> after = Sounding();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], before[0]);
}

}  // namespace
