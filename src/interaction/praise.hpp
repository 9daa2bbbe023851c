#pragma once
// The praise for an accepted drop: one of 13 particle bursts and two of 12 cheerful sounds, drawn
// at random.
#include <string_view>

#include "platform/world.hpp"

namespace game {

// The objects the praise plays: "TaskP"1..13 (particle emitters), "Front"1..7 and "Task"1..5
// (audio sources). Controllers whose drops praise list these among the names they need.
inline constexpr std::string_view kPraiseObjects[] = {
    "TaskP1",  "TaskP2",  "TaskP3",  "TaskP4",  "TaskP5", "TaskP6", "TaskP7", "TaskP8", "TaskP9",
    "TaskP10", "TaskP11", "TaskP12", "TaskP13", "Front1", "Front2", "Front3", "Front4", "Front5",
    "Front6",  "Front7",  "Task1",   "Task2",   "Task3",  "Task4",  "Task5"};

// Draws k in 1..13, m in 1..7 and n in 1..5 in this order, then plays "TaskP"k's emitter,
// "Front"m's source and "Task"n's source.
void Praise(engine::World& world);

}  // namespace game
