#pragma once
// The integer keys the game keeps in the persistent store. A key never written reads as 0.
namespace game {

inline constexpr const char* kLockKey = "lock";  // 1: the drinks level is open, for good
inline constexpr const char* kPolicyKey = "PolicyOff";
inline constexpr int kPolicyAccepted = 100;  // any other value: the policy is still to accept
// 1: personalised ads allowed; 0: not. Absent until the player has answered.
inline constexpr const char* kConsentKey = "ConsentSet";

}  // namespace game
