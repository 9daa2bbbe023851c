#include "ads/ads_test_panel.hpp"

#include <memory>
#include <string>

#include "ads/ads_calling_script.hpp"
#include "platform/object.hpp"
#include "platform/render/text_label.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_element.hpp"

namespace game {

namespace {

constexpr const char* kRoot = "AdsTestPanel";
constexpr int kOrder = 1500;  // above the scenes' own panels, below the ads themselves
constexpr engine::Color kBrown{0.231f, 0.141f, 0.09f, 1};
constexpr engine::Color kCream{1, 0.957f, 0.863f, 1};
constexpr engine::Color kTeal{0.169f, 0.702f, 0.639f, 1};

struct ButtonRow {
  const char* name;
  const char* label;
  const char* step;
};
constexpr ButtonRow kButtons[] = {
    {"AdsTestStart", "Start ads", "InitializeAds"},
    {"AdsTestInterstitial", "Interstitial", "ShowIntersitial"},
    {"AdsTestBannerOn", "Banner on", "ShowBanner"},
    {"AdsTestBannerOff", "Banner off", "HideBanner"},
    {"AdsTestRewarded", "Rewarded", "ShowRewardedAd"},
};

engine::TextLabel* AddText(engine::GameObject* o, const std::string& text, float size,
                           engine::Color color, int order) {
  auto* t = o->Add<engine::TextLabel>();
  t->text = text;
  t->size = size;
  t->bold = true;
  t->color = color;
  t->sortingOrder = order;
  return t;
}

engine::GameObject* AddChild(engine::World& world, engine::GameObject* parent, const char* name,
                             engine::Vec2 at) {
  engine::GameObject* o = world.Create(name, parent);
  o->localPosition = {at.x, at.y, 0};
  return o;
}

}  // namespace

void AddAdsTestPanel(engine::World& world) {
  engine::GameObject* root = world.Create(kRoot);
  root->persistent = true;
  root->localPosition = {1.4f, -0.3f, 0};  // clear of a banner along the top
  auto* ui = root->Add<engine::UiElement>();
  ui->anchor = engine::Anchor::Left;
  ui->size = {2.5f, 4.3f};
  ui->blocksInput = true;  // a press between the buttons does not fall through to the scene
  auto* back = root->Add<engine::Panel>();
  back->size = ui->size;
  back->radius = 0.15f;
  back->color = {kCream.r, kCream.g, kCream.b, 0.95f};
  back->sortingOrder = kOrder;

  AddText(AddChild(world, root, "AdsTestTitle", {0, 1.85f}), "Ads test", 24, kBrown, kOrder + 1);
  float y = 1.3f;
  for (const ButtonRow& row : kButtons) {
    engine::GameObject* b = AddChild(world, root, row.name, {0, y});
    auto* face = b->Add<engine::Panel>();
    face->size = {2.1f, 0.5f};
    face->radius = 0.2f;
    face->color = kTeal;
    face->sortingOrder = kOrder + 1;
    AddText(b, row.label, 22, kCream, kOrder + 2);
    auto* button = b->Add<engine::UiButton>();
    button->method = row.step;
    button->target = kRoot;
    y -= 0.58f;
  }

  // A caption and, beside it, the count the script writes.
  auto count = [&](const char* caption, const char* name, float row) {
    AddText(AddChild(world, root, "AdsTestCaption", {-0.1f, row}), caption, 20, kBrown, kOrder + 1)
        ->align = engine::TextLabel::Align::Right;
    engine::GameObject* value = AddChild(world, root, name, {0.15f, row});
    AddText(value, "0", 20, kBrown, kOrder + 1)->align = engine::TextLabel::Align::Left;
    return value;
  };
  auto script = std::make_unique<AdsCallingScript>();
  script->successCount = count("Rewards", "AdsTestRewards", -1.52f);
  script->failCOunt = count("Fails", "AdsTestFails", -1.9f);
  root->Attach(std::move(script));
}

}  // namespace game
