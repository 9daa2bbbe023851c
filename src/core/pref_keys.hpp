#pragma once
// The integer keys the game keeps in the persistent store. A key never written reads as 0.
#include "ads/consent_key.hpp"  // kConsentKey, which the ads wrapper reads

namespace game {

inline constexpr const char* kLockKey = "lock";  // 1: the drinks level is open, for good
inline constexpr const char* kPolicyKey = "PolicyOff";
inline constexpr int kPolicyAccepted = 100;  // any other value: the policy is still to accept

}  // namespace game
