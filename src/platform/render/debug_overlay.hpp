#pragma once
// The placing tool (F1 in the window): outlines of every collider (green, grey when disabled),
// the debug marks published this frame (orange), the design area (white), and the name and world
// position of the object under the pointer, with the pointer's own world position; over a bar,
// the world rectangle the picture shows; at the top left, the bytes the sprite textures hold and
// the process's peak memory.
namespace engine {

class FrameRenderer;
class World;

void DrawDebugOverlay(const World& world, FrameRenderer& renderer);

}  // namespace engine
