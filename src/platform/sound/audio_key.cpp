/*
 * Adds an AudioSource to the object from its "audio" value and checks, during the load, that the
 * named clip exists. With an AudioSystem installed the check goes through the library that system
 * plays from; otherwise a temporary one only answers whether the file is there.
 */
#include "platform/sound/audio_key.hpp"

#include <optional>

#include "platform/audio_source.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sound/audio_system.hpp"

namespace engine {

void LoadAudioKey(GameObject& obj, const nlohmann::json& v, const FileContext& ctx,
                  SceneLoader& loader) {
  CheckKeys(v, {"clip", "loop", "volume", "playOnAwake"}, ctx, "audio");
  if (!v.contains("clip")) ctx.Fail("audio.clip", "missing (the name of a sound in assets/sounds)");
  auto* source = obj.Add<AudioSource>();
  source->clip = ReadString(v["clip"], ctx, "audio.clip");
  if (v.contains("loop")) source->loop = ReadBool(v["loop"], ctx, "audio.loop");
  if (v.contains("playOnAwake"))
    source->playOnAwake = ReadBool(v["playOnAwake"], ctx, "audio.playOnAwake");
  // 0 and 1 themselves are accepted; 1.2 is refused.
  if (v.contains("volume")) {
    source->volume = ReadFloat(v["volume"], ctx, "audio.volume");
    if (source->volume < 0 || source->volume > 1)
      ctx.Fail("audio.volume", "expected 0 to 1, found " + v["volume"].dump());
  }

  AudioSystem* system = loader.world().System<AudioSystem>();
  // Without a sound system the clip is only looked for, by a library that makes nothing.
  std::optional<ClipLibrary> fallback;
  if (!system) fallback.emplace(loader.assetsDir() / "sounds", ClipLibrary::Samples::kNone);
  ClipLibrary& clips = system ? system->clips() : *fallback;
  if (!clips.Exists(source->clip))
    ctx.Fail("audio.clip", "no sound \"" + source->clip + "\" (no file " +
                               clips.FileOf(source->clip).string() + ")");
  // A LoadError from Get is reported again through ctx, which ties it to audio.clip. Without a
  // system the recipe's contents go unchecked here.
  if (system) try {
      clips.Get(source->clip);
    } catch (const LoadError& e) {
      ctx.Fail("audio.clip", e.what());
    }
}

}  // namespace engine
