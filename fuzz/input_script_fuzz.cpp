// Input scripts: any text parses into commands or fails with a LoadError naming the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/errors.hpp"
#include "platform/headless/input_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    engine::InputScript script = engine::InputScript::Parse(text, "fuzz.txt");
    // What the parser accepted, the runner reads without checking again.
    for (const engine::ScriptCommand& c : script.commands)
      for (std::size_t i = 0; i < c.args.size(); ++i) (void)c.Number(i);
  } catch (const engine::LoadError& e) {
    if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();
  }
  return 0;
}
