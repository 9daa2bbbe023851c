#pragma once
// The "audio" key of a scene object:
//   "audio": {"clip": "Front1", "loop": false, "volume": 1, "playOnAwake": false}
// "clip" names assets/sounds/NAME.json and is required; the others default as shown. With the
// audio system installed the clip is synthesised here, so a broken recipe fails the scene load.
#include <nlohmann/json.hpp>

#include "platform/registry.hpp"

namespace engine {

void LoadAudioKey(GameObject& obj, const nlohmann::json& v, const FileContext& ctx,
                  SceneLoader& loader);

}  // namespace engine
