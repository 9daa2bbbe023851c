/*
 * Turns a description of the wanted ad into screen objects. Banner and FullScreen look up their
 * root by its stored id, build it if the lookup finds nothing, copy the look into it and activate
 * it; nullopt only deactivates it. Both can therefore be called repeatedly with the current state.
 * The close button hides nothing itself: it calls the handler given at construction, and the view
 * goes with the next empty look.
 */
#include "platform/ads/house_ad_views.hpp"

#include "platform/render/text_label.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_element.hpp"
#include "platform/world.hpp"

namespace engine::ads {

namespace {

constexpr const char* kCollection = "promo";
constexpr float kStripHalfHeight = 0.3f;  // both banner creatives are 0.6 units tall
// Above every scene's own screen-space panels.
constexpr int kBannerOrder = 2000;
constexpr int kFullScreenOrder = 3000;
constexpr Color kCover{0.09f, 0.06f, 0.05f, 1};
constexpr Color kCream{1, 0.957f, 0.863f, 1};
constexpr Color kFrame{0.231f, 0.141f, 0.09f, 1};
constexpr Color kBannerPink{1, 0.6f, 0.725f, 1};

// The root starts inactive, so a half-built view does not show; Banner or FullScreen activates it
// once its look is set.
GameObject* MakeRoot(World& world, const char* name, Anchor anchor) {
  GameObject* o = world.Create(name);
  o->persistent = true;
  o->SetActive(false);
  o->Add<UiElement>()->anchor = anchor;
  return o;
}

SpriteRenderer* AddSprite(GameObject* o, const std::string& sprite, int order) {
  auto* s = o->Add<SpriteRenderer>();
  s->collection = kCollection;
  s->sprite = sprite;
  s->sortingOrder = order;
  return s;
}

}  // namespace

HouseAdViews::HouseAdViews(World& world, std::function<void()> onClose)
    : world_(world), onClose_(std::move(onClose)) {}

GameObject* HouseAdViews::MakeBanner() {
  GameObject* o = MakeRoot(world_, kBanner, Anchor::Top);
  AddSprite(o, "banner-960", kBannerOrder);
  // The creatives' own frame and pink ground, past the window's edges.
  GameObject* ground = world_.Create(kBannerGround, o);
  auto* frame = ground->Add<Panel>();
  frame->size = {40, 2 * kStripHalfHeight};
  frame->color = kFrame;
  // Frame at 1998, fill at 1999 and creative at 2000 stack from back to front. The fill is 0.54
  // tall against the frame's 0.6, so a thin edge of frame stays visible.
  frame->sortingOrder = kBannerOrder - 2;
  GameObject* fill = world_.Create("HouseAdBannerFill", ground);
  auto* pink = fill->Add<Panel>();
  pink->size = {40, 2 * kStripHalfHeight - 0.06f};
  pink->color = kBannerPink;
  pink->sortingOrder = kBannerOrder - 1;
  banner_ = o->id();
  return o;
}

GameObject* HouseAdViews::MakeFullScreen() {
  GameObject* root = MakeRoot(world_, kFullScreen, Anchor::Center);
  root->Get<UiElement>()->blocksInput = true;  // the whole window: the scene cannot be touched
  auto* cover = root->Add<Panel>();
  cover->size = {40, 40};  // past the edges of any window shape
  cover->color = kCover;
  cover->sortingOrder = kFullScreenOrder;

  AddSprite(world_.Create(kCreative, root), "interstitial-1", kFullScreenOrder + 1);

  GameObject* close = world_.Create(kClose, root);
  close->localPosition = {4.3f, 2.3f, 0};
  AddSprite(close, "close", kFullScreenOrder + 3);
  auto* button = close->Add<UiButton>();
  button->size = {0.8f, 0.8f};
  // The handler captures this object, which must stay at its address for as long as the button can
  // be clicked.
  button->AddClickHandler([this] { onClose_(); });

  GameObject* line = world_.Create(kRewardLine, root);
  line->localPosition = {-3.45f, -2.3f, 0};  // the creatives keep their titles up top
  auto* pill = line->Add<Panel>();
  pill->size = {2.5f, 0.5f};
  pill->radius = 0.25f;
  pill->color = {kCover.r, kCover.g, kCover.b, 0.75f};
  pill->sortingOrder = kFullScreenOrder + 2;
  auto* text = line->Add<TextLabel>();
  text->size = 24;
  text->bold = true;
  text->color = kCream;
  text->sortingOrder = kFullScreenOrder + 3;

  fullScreen_ = root->id();
  return root;
}

void HouseAdViews::Banner(const std::optional<BannerLook>& look) {
  GameObject* o = world_.Get(banner_);
  if (!look) {
    if (o) o->SetActive(false);
    return;
  }
  if (!o) o = MakeBanner();
  bool top = look->position == AdPosition::Top;
  o->Get<UiElement>()->anchor = top ? Anchor::Top : Anchor::Bottom;
  // Half the strip's height moves it inward from its edge, -0.3 at the top and 0.3 at the bottom,
  // so the whole strip is in the window.
  o->localPosition = {0, top ? -kStripHalfHeight : kStripHalfHeight, 0};
  o->Get<SpriteRenderer>()->sprite = look->sprite;
  // The ground must stay the first child; its fill is its own child and goes with it.
  o->children().front()->SetActive(look->fullWidth);
  o->SetActive(true);
}

void HouseAdViews::FullScreen(const std::optional<FullScreenLook>& look) {
  GameObject* root = world_.Get(fullScreen_);
  if (!look) {
    if (root) root->SetActive(false);
    return;
  }
  if (!root) root = MakeFullScreen();
  for (GameObject* c : root->children()) {
    if (c->name() == kCreative) c->Get<SpriteRenderer>()->sprite = look->sprite;
    if (c->name() == kRewardLine) {
      // Both full-screen formats share this view, so a line left from a rewarded ad is switched
      // off for an interstitial.
      c->SetActive(look->rewardLine.has_value());
      if (look->rewardLine) c->Get<TextLabel>()->text = *look->rewardLine;
    }
  }
  root->SetActive(true);
}

}  // namespace engine::ads
