#pragma once
// The persistent key that holds the player's ads answer: the ads wrapper reads it for every
// request, the consent panels write it.
namespace game {

// 1: personalised ads allowed; 0: not. Absent until the player has answered.
inline constexpr const char* kConsentKey = "ConsentSet";

}  // namespace game
