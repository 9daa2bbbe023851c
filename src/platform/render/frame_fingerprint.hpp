#pragma once
// What a frame shows, as a list of words: two frames with equal fingerprints draw the same
// pixels, so the second need not be drawn or presented. It holds everything the drawing reads
// (viewport, density, background, and for each item drawn its kind, texture, transform, clip,
// colours, sizes, text and particles), compared exactly; only a text is held as its hash.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/render/draw_list.hpp"

namespace engine {

class FrameFingerprint {
 public:
  void Add(std::uint64_t word) { words_.push_back(word); }
  void Add(float v);
  void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void Add(Color c);
  void Add(Vec2 v);
  void Add(const Affine& m);
  void Add(const std::string& text);
  // One item of the draw list, drawn from `texture` (sprites and particles; else nullptr).
  void Add(const DrawItem& item, const void* texture);

  void Clear() { words_.clear(); }
  bool empty() const { return words_.empty(); }
  friend bool operator==(const FrameFingerprint&, const FrameFingerprint&) = default;

 private:
  std::vector<std::uint64_t> words_;
};

}  // namespace engine
