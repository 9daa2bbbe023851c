#pragma once
// The memory the process holds in RAM now and the most it has held, as the system counts them:
// work that may wait can wait until it fits under what the process has needed anyway.
#include <cstddef>
#include <optional>

namespace engine {

struct ResidentMemory {
  size_t now = 0, peak = 0;  // bytes
};

// nullopt where the system does not say (outside Linux).
std::optional<ResidentMemory> ReadResidentMemory();

}  // namespace engine
