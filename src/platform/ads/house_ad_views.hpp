#pragma once
// The house ads on screen: screen-space objects above everything the scenes draw, made when first
// needed and kept across scene loads. The banner strip lies along the top or bottom edge; the
// full-screen view is a dark cover, the creative, a close button at the top-right corner of the
// design area and, on a rewarded ad, a line that counts down to the reward. A full-screen view
// blocks every press it does not take itself.
#include <functional>
#include <optional>
#include <string>

#include "platform/ads/ads_sdk.hpp"
#include "platform/object.hpp"

namespace engine::ads {

struct BannerLook {
  std::string sprite;  // of the "promo" collection
  AdPosition position = AdPosition::Top;
  bool fullWidth = false;  // the strip's ground runs on to both edges of the window
  friend bool operator==(const BannerLook&, const BannerLook&) = default;
};

struct FullScreenLook {
  std::string sprite;
  std::optional<std::string> rewardLine;  // rewarded ads only
  friend bool operator==(const FullScreenLook&, const FullScreenLook&) = default;
};

class HouseAdViews {
 public:
  static constexpr const char* kBanner = "HouseAdBanner";
  static constexpr const char* kBannerGround = "HouseAdBannerGround";
  static constexpr const char* kFullScreen = "HouseAdView";
  static constexpr const char* kCreative = "HouseAdCreative";
  static constexpr const char* kClose = "HouseAdClose";
  static constexpr const char* kRewardLine = "HouseAdReward";

  // `onClose` runs when the close button is clicked.
  HouseAdViews(World& world, std::function<void()> onClose);

  // Shows what is wanted now; nullopt hides the view.
  void Banner(const std::optional<BannerLook>& look);
  void FullScreen(const std::optional<FullScreenLook>& look);

 private:
  GameObject* MakeBanner();
  GameObject* MakeFullScreen();

  World& world_;
  std::function<void()> onClose_;
  ObjectId banner_ = 0, fullScreen_ = 0;
};

}  // namespace engine::ads
