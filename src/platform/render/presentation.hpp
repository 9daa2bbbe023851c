#pragma once
// The scene-file keys and per-frame systems of everything visible: particles, text, frame
// animators, clip rectangles and the screen-space UI. (Sprites, colliders and cameras are core
// keys; "audio" belongs to the audio system.)
//
//   "particles": {"sprite": "shared/praise-star",   // omitted: plain squares of the colour
//                 "duration": 1, "loop": false,      // seconds of emission per play
//                 "burst": 20, "rate": 0,            // at once when played; per second
//                 "lifetime": [0.6, 1], "speed": [1, 2],   // min, max
//                 "direction": 90, "spread": 360,    // degrees; 90 is up
//                 "gravity": 0, "spin": 0,           // units/s^2 down; degrees/s, random sign
//                 "size": [0.2, 0.2],                // world units at birth, at death
//                 "colorStart": [1,1,1,1], "colorEnd": [1,1,1,0],
//                 "box": [0, 0],                     // born anywhere in this box
//                 "order": 60, "max": 200, "playOnAwake": false}
//   "text":      {"text": "Hello", "size": 28,       // pixel units (100 per world unit)
//                 "bold": false, "color": "#3b2417", "material": "shared-name",
//                 "align": "center", "valign": "middle",  // left|center|right, top|middle|bottom
//                 "wrap": 0, "outline": 0, "outlineColor": "#3b2417", "order": 0}
//   "animator":  {"collection": "menu",
//                 "clips": [{"name": "spin", "frames": ["hat-01", "hat-02"], "fps": 12,
//                            "loop": false}],
//                 "play": "spin",                    // default clip; the first when omitted
//                 "playOnAwake": true,
//                 "onComplete": "Method",            // sent when a clip played once ends
//                 "target": "Object"}                // receiver; this object when omitted
//   "clip":      {"size": [w, h], "offset": [x, y]}  // draw the subtree only inside this box
//   "scroll":    {"speed": [0.05, 0]}                // texture widths per second (of the sprite)
//   "ui":        {"anchor": "top-right", "size": [w, h], "block": false}   // ui/ui_element.hpp
//   "panel":     {"size": [w, h], "radius": 0.1, "color": "#fff4dc", "material": "name",
//                 "order": 0}
//   "button":    {"size": [w, h], "offset": [x, y],  // hit box; zero: the panel or sprite
//                 "interactable": true, "method": "Method", "target": "Object"}
//
// Objects that a "button" or "animator" names must exist in the scene; every collection the
// scene uses is checked when the scene loads (manifest pivots included).
#include <filesystem>

#include "platform/registry.hpp"
#include "platform/world.hpp"

namespace engine {

void RegisterPresentation(Registry& registry);
// The particle, animator, texture-scroll, UI and debug-mark systems, and the load-time checks.
void InstallPresentation(World& world, const std::filesystem::path& assets);

}  // namespace engine
