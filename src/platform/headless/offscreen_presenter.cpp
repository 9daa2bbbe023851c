#include "platform/presenter.hpp"

namespace engine {

namespace {

class OffscreenPresenter : public Presenter {
 public:
  bool PumpEvents(World&) override { return true; }
  void Present(World&) override {}
  std::string Screenshot(World&, const std::string&) override { return "not drawn yet"; }
  std::optional<Vec2> UiButtonCentre(World&, const std::string&) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<Presenter> CreateOffscreenPresenter(const PresenterOptions&) {
  return std::make_unique<OffscreenPresenter>();
}

}  // namespace engine
