/*
 * Hands the interaction behaviours to the registry by type, one call for each. The calls take no
 * arguments, since the types carry their own name, steps and fields as static members. A new
 * behaviour that scene files should attach needs both its header here and a call in the function
 * below. The scenes' drag behaviours are not in this list; their controllers attach them.
 */
#include "interaction/register.hpp"

#include "interaction/arrow1_effect.hpp"
#include "interaction/arrow_effect.hpp"
#include "interaction/bg_scrollling.hpp"
#include "interaction/blink_effect.hpp"
#include "interaction/button_effect.hpp"
#include "interaction/done_bg_scroller.hpp"
#include "interaction/down_arrow_effect.hpp"
#include "interaction/left_arrow_effect.hpp"
#include "interaction/loop_rotate.hpp"
#include "interaction/ready_effect.hpp"
#include "interaction/rotate_axix.hpp"
#include "interaction/rotation.hpp"
#include "interaction/scale_btn_effect.hpp"
#include "interaction/scroll_script.hpp"
#include "interaction/tap_button.hpp"

namespace game {

void RegisterInteraction(engine::Registry& registry) {
  registry.AddBehaviour<TapButton>();
  registry.AddBehaviour<DownArrowEffect>();
  registry.AddBehaviour<LeftArrowEffect>();
  registry.AddBehaviour<ArrowEffect>();
  registry.AddBehaviour<Arrow1Effect>();
  registry.AddBehaviour<ButtonEffect>();
  registry.AddBehaviour<ScaleBtnEffect>();
  registry.AddBehaviour<ReadyEffect>();
  registry.AddBehaviour<BlinkEffect>();
  registry.AddBehaviour<Rotation>();
  registry.AddBehaviour<LoopRotate>();
  registry.AddBehaviour<RotateAxix>();
  registry.AddBehaviour<bgScrollling>();
  registry.AddBehaviour<ScrollScript>();
  registry.AddBehaviour<Done_BGScroller>();
}

}  // namespace game
