#pragma once
// Upper bounds of the numbers the game is given on its command line and in input scripts. They
// lie far beyond any real use (a run of eleven days) and keep every conversion exact: seconds to
// frames, world units to floats, a scene number to an int.
namespace engine {

inline constexpr double kMaxSeconds = 1e6;           // a run, a wait, a timeout, a soak
inline constexpr long long kMaxFrames = 60'000'000;  // kMaxSeconds at 60 frames a second
inline constexpr double kMaxCoordinate = 1e6;        // world units, either way from 0
inline constexpr int kMaxSceneIndex = 999;           // far above the scenes there are

}  // namespace engine
