/*
 * Runs house ads on a simulated network: load answers, events and the reward are calls queued with
 * At and run by Step when the clock reaches them. Ads enter ads_ when built and leave it when
 * destroyed; queued calls carry an ad's id and look it up again, so one that died meanwhile is
 * skipped. Step then works out from the ads' state what to show and whether to hold the world
 * paused. During that hold, StepMainLoop drives the network through PausedFrame instead of the
 * world's frame.
 */
#include "platform/ads/house_ads.hpp"

#include <cmath>
#include <type_traits>

#include "platform/ui/ui_system.hpp"

namespace engine::ads {

namespace {
// Ten steps of 0.1 add up to just under 1; without this allowance such a call would run a step
// late.
constexpr double kEpsilon = 1e-9;  // the clock adds up frame times
}

enum class Format { Banner, Interstitial, Rewarded };

// What the three handles share: their place in the network, their load and their creative.
// An event handler runs as the last thing an event does: it may destroy the ad.
class HouseAd {
 public:
  HouseAd(HouseAdsNetwork& net, Format format, std::string unit)
      : net_(&net), format_(format), unit_(std::move(unit)), id_(net.nextId_++) {
    net.ads_[id_] = this;
  }
  virtual ~HouseAd() {
    if (net_) net_->Forget(*this);
  }
  // The network keeps this object's address under its id; a copy would share the id and unregister
  // the original when destroyed.
  HouseAd(const HouseAd&) = delete;
  HouseAd& operator=(const HouseAd&) = delete;

  virtual void Loaded() = 0;
  virtual void FailedToLoad(const std::string& message) = 0;
  virtual void Opening() {}
  virtual void FailedToShow(const std::string&) {}
  virtual void EarnedReward(const Reward&) {}
  virtual void Closed() {}

 protected:
  // type_identity_t leaves A to be deduced from the handler alone. For failedToLoad that gives
  // const std::string&, while the argument by itself would give std::string and the two would
  // clash.
  template <class... A>
  static void Fire(const std::function<void(A...)>& handler, std::type_identity_t<A>... args) {
    auto copy = handler;  // the handler may unsubscribe, or destroy the ad
    if (copy) copy(args...);
  }
  void StartLoad() {
    if (!net_) return;
    loaded_ = false;
    // If Load is called again before the first answer, the ticket goes from 1 to 2 and the answer
    // carrying 1 is dropped.
    int ticket = ++ticket_;
    net_->At(HouseAdsNetwork::kLoadLatency,
             [net = net_, id = id_, ticket] { net->Answer(id, ticket); });
  }
  // Shows the full-screen view when the screen is free; false when it is not.
  bool Open() {
    if (!net_ || net_->showing_) return false;
    net_->OpenFullScreen(*this);
    return true;
  }
  void Later(void (HouseAd::*event)(const std::string&), std::string message) {
    if (net_)
      net_->At(0, [net = net_, id = id_, event, message] {
        if (HouseAd* ad = net->Find(id)) (ad->*event)(message);
      });
  }

  bool loaded_ = false;
  bool hidden_ = false;  // banners: hidden by the game
  AdSize size_ = AdSize::SmartBanner;
  AdPosition position_ = AdPosition::Top;

 private:
  friend class HouseAdsNetwork;
  HouseAdsNetwork* net_;
  Format format_;
  std::string unit_;
  std::uint64_t id_;
  int ticket_ = 0;  // the load an answer belongs to
  std::string creative_;
};

namespace {

class HouseBanner final : public BannerView, public HouseAd {
 public:
  HouseBanner(HouseAdsNetwork& net, std::string unit, AdSize size, AdPosition position)
      : HouseAd(net, Format::Banner, std::move(unit)) {
    size_ = size;
    position_ = position;
  }
  void Load(const AdRequest&) override { StartLoad(); }
  void Show() override { hidden_ = false; }
  void Hide() override { hidden_ = true; }
  void Loaded() override { Fire(events.loaded); }
  void FailedToLoad(const std::string& m) override { Fire(events.failedToLoad, m); }
};

class HouseInterstitial final : public InterstitialAd, public HouseAd {
 public:
  HouseInterstitial(HouseAdsNetwork& net, std::string unit)
      : HouseAd(net, Format::Interstitial, std::move(unit)) {}
  void Load(const AdRequest&) override { StartLoad(); }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    // With no ad loaded or the screen taken, nothing happens: this format has no event for a
    // failed showing.
    if (loaded_) Open();
  }
  void Loaded() override { Fire(events.loaded); }
  void FailedToLoad(const std::string& m) override { Fire(events.failedToLoad, m); }
  void Opening() override { Fire(events.opening); }
  void Closed() override { Fire(events.closed); }
};

class HouseRewarded final : public RewardedAd, public HouseAd {
 public:
  HouseRewarded(HouseAdsNetwork& net, std::string unit)
      : HouseAd(net, Format::Rewarded, std::move(unit)) {}
  void Load(const AdRequest&) override { StartLoad(); }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_)
      Later(&HouseAd::FailedToShow, "The ad has not loaded");
    else if (!Open())
      Later(&HouseAd::FailedToShow, "Another ad is on screen");
  }
  void Loaded() override { Fire(events.loaded); }
  void FailedToLoad(const std::string& m) override { Fire(events.failedToLoad, m); }
  void Opening() override { Fire(events.opening); }
  void FailedToShow(const std::string& m) override { Fire(events.failedToShow, m); }
  void EarnedReward(const Reward& r) override { Fire(events.earnedReward, r); }
  void Closed() override { Fire(events.closed); }
};

}  // namespace

HouseAdsNetwork::HouseAdsNetwork(World& world)
    : world_(world), views_(world, [this] { CloseFullScreen(); }) {}

HouseAdsNetwork::~HouseAdsNetwork() {
  // Handles may outlive the network; a null net_ stops them from calling into it.
  for (auto& [id, ad] : ads_) ad->net_ = nullptr;
}

void HouseAdsNetwork::Initialize(std::function<void()> completion) {
  At(kInitLatency, std::move(completion));
}

std::unique_ptr<BannerView> HouseAdsNetwork::CreateBanner(const std::string& unit, AdSize size,
                                                          AdPosition position) {
  return std::make_unique<HouseBanner>(*this, unit, size, position);
}

std::unique_ptr<InterstitialAd> HouseAdsNetwork::CreateInterstitial(const std::string& unit) {
  return std::make_unique<HouseInterstitial>(*this, unit);
}

std::unique_ptr<RewardedAd> HouseAdsNetwork::CreateRewarded(const std::string& unit) {
  return std::make_unique<HouseRewarded>(*this, unit);
}

void HouseAdsNetwork::At(double delay, std::function<void()> run) {
  due_.emplace(clock_ + delay, std::move(run));
}

HouseAd* HouseAdsNetwork::Find(std::uint64_t id) const {
  auto it = ads_.find(id);
  return it == ads_.end() ? nullptr : it->second;
}

// The network answers at the moment the answer arrives, so a connection lost meanwhile counts.
void HouseAdsNetwork::Answer(std::uint64_t id, int ticket) {
  HouseAd* ad = Find(id);
  if (!ad || ad->ticket_ != ticket) return;
  // The first reason that applies is reported, in this order; an empty string means the load
  // succeeded.
  std::string failure = world_.reachability == Reachability::None ? "No network connection"
                        : !fill                                   ? "No fill"
                        : ad->unit_.empty()                       ? "No ad unit"
                                                                  : "";
  if (!failure.empty()) {
    ad->FailedToLoad(failure);
    return;
  }
  // Interstitial and rewarded ads share one counter, so the two creatives alternate across both
  // formats; a failed load does not advance it.
  if (ad->format_ == Format::Banner)
    ad->creative_ = ad->size_ == AdSize::SmartBanner ? "banner-960" : "banner-468";
  else
    ad->creative_ = nextCreative_++ % 2 == 0 ? "interstitial-1" : "interstitial-2";
  ad->loaded_ = true;
  ad->Loaded();
}

void HouseAdsNetwork::OpenFullScreen(HouseAd& ad) {
  ad.loaded_ = false;  // one load, one showing
  // Claimed now, not when Opening runs, so a second Show in the same frame finds the screen busy.
  showing_ = ad.id_;
  rewardAt_ = ad.format_ == Format::Rewarded ? clock_ + kRewardAfter : 0;
  At(0, [this, id = ad.id_] {
    if (HouseAd* a = Find(id)) a->Opening();
  });
}

void HouseAdsNetwork::CloseFullScreen() {
  if (!showing_) return;
  std::uint64_t id = showing_;
  // Cleared before Closed is queued, so a second click finds nothing to close. Closing before
  // rewardAt_ also forfeits the reward, since Step checks only the ad on screen.
  showing_ = 0;
  At(0, [this, id] {
    if (HouseAd* a = Find(id)) a->Closed();
  });
}

// Runs while objects are being destroyed (a handle dies with the wrapper's object, also when the
// world itself goes): the views follow at the next step, never from here.
void HouseAdsNetwork::Forget(HouseAd& ad) {
  ads_.erase(ad.id_);
  if (showing_ == ad.id_) showing_ = 0;
}

std::optional<BannerLook> HouseAdsNetwork::WantedBanner() const {
  // Ids grow with creation, so the walk from the end prefers the newest banner; once that is
  // hidden or destroyed, an older loaded one can show.
  for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
    const HouseAd& ad = *it->second;
    if (ad.format_ == Format::Banner && ad.loaded_ && !ad.hidden_)
      return BannerLook{ad.creative_, ad.position_, ad.size_ == AdSize::SmartBanner};
  }
  return std::nullopt;
}

std::optional<FullScreenLook> HouseAdsNetwork::WantedFullScreen() const {
  HouseAd* ad = Find(showing_);
  if (!ad) return std::nullopt;
  FullScreenLook look{ad->creative_, std::nullopt};
  if (ad->format_ == Format::Rewarded) {
    // Rounded up, so 2.3 seconds left reads as 3 and the countdown does not show 0.
    double left = rewardAt_ - clock_;
    look.rewardLine = left > kEpsilon
                          ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                          : "Reward earned";
  }
  return look;
}

void HouseAdsNetwork::Step(double dt) {
  double before = clock_;
  clock_ += dt;
  HouseAd* shown = Find(showing_);
  // True only in the step that crosses rewardAt_: with the reward due at 5, a step from 4.99 to
  // 5.01 queues it and the next one, starting at 5.01, does not. The loop below runs it in the
  // same step.
  if (shown && shown->format_ == Format::Rewarded && before + kEpsilon < rewardAt_ &&
      clock_ + kEpsilon >= rewardAt_)
    At(0, [this, id = showing_] {
      if (HouseAd* a = Find(id)) a->EarnedReward({"reward", 1});
    });
  while (!due_.empty() && due_.begin()->first <= clock_ + kEpsilon) {
    // Moved out and erased first, because the call may change due_. Anything it queues without
    // delay also runs in this loop, before the views are updated.
    auto run = std::move(due_.begin()->second);
    due_.erase(due_.begin());
    run();
  }
  views_.Banner(WantedBanner());
  views_.FullScreen(WantedFullScreen());
  bool hold = showing_ && pauseOnBackground_;
  // The world's flag is written only when the hold changes, so other steps leave a pause set
  // elsewhere alone.
  if (hold != holdsPause_) {
    holdsPause_ = hold;
    world_.paused = hold;
  }
}

void HouseAdsNetwork::Advance(World&, float dt) {
  Step(dt);
}

void HouseAdsNetwork::PausedFrame() {
  // Input begins its frame before RouteInput reads it; the fixed frame time keeps the countdown
  // and queued events moving.
  world_.input.BeginFrame(world_.Visible().picture);
  RouteInput();
  Step(World::kFrameTime);
}

// The world is asleep: the full-screen view takes the pointer and the back key itself.
void HouseAdsNetwork::RouteInput() {
  Input& in = world_.input;
  if (in.KeyDown(Key::Back)) {
    // Back closes a rewarded ad even before its reward, and the pointer is then ignored for this
    // frame.
    CloseFullScreen();
    return;
  }
  auto* ui = world_.System<UiSystem>();
  if (!ui) return;
  if (in.pressedThisFrame()) ui->PointerPress(world_, in.pointer());
  if (in.releasedThisFrame()) ui->PointerRelease(world_, in.pointer());
}

void StepMainLoop(World& world) {
  auto* net = world.System<HouseAdsNetwork>();
  // A pause that the network does not hold still goes through the world's own frame.
  if (world.paused && net && net->holdsPause())
    net->PausedFrame();
  else
    world.Frame();
}

}  // namespace engine::ads
