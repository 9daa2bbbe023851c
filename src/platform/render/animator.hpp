#pragma once
// A frame animator: clips of sprites of one collection, shown one after another on the object's
// sprite renderer at a clip's frame rate, once or looping. When a clip played once reaches its
// end, the animator calls its completion handler and sends its completion method by name.
#include <functional>
#include <string>
#include <vector>

#include "platform/component.hpp"

namespace engine {

class SpriteAnimator : public Component {
 public:
  struct Clip {
    std::string name;
    std::vector<std::string> frames;  // sprite names in `collection`
    float fps = 12;
    bool loop = false;
  };

  std::string collection;
  std::vector<Clip> clips;
  std::string defaultClip;  // played when the object first becomes active, if playOnAwake
  bool playOnAwake = true;
  // Sent by name when a clip played once completes: to the object named `completedTarget`
  // (active, looked up at that moment), or to this object when the name is empty.
  std::string completedMethod, completedTarget;
  // Called before the message; one handler, replaced by whoever sets it.
  std::function<void(SpriteAnimator&, const std::string& clip)> onClipCompleted;

  // Starts a clip from its first frame (also when it is playing); false for an unknown name.
  bool Play(const std::string& clip);
  bool Play() { return Play(defaultClip); }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  const std::string& currentClip() const { return current_; }
  int currentFrame() const { return frame_; }  // of the current clip
  const Clip* FindClip(const std::string& name) const;

  // For the animator system: advances the clip, switches the sprite, fires the completion.
  void Advance(float dt);

 private:
  void Show();
  std::string current_;
  float time_ = 0;
  int frame_ = 0;
  bool playing_ = false;
};

}  // namespace engine
