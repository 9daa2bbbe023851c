#pragma once
// Checked reading of one JSON object of a sound recipe. Every error names the file and the full
// field path ("layers[0].env.attack"), and keys that nothing asked for are reported, so a typo in a
// recipe is an error instead of a silently ignored setting.
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

namespace engine::audio {

class RecipeFields {
 public:
  // Throws unless `value` is a JSON object. `path` is empty for the top level.
  RecipeFields(const nlohmann::json& value, std::string source, std::string path);

  bool Has(const std::string& key) const { return value_.contains(key); }
  std::string PathOf(const std::string& key) const;
  [[noreturn]] void Fail(const std::string& key, const std::string& message) const;

  // Numbers must lie in [min, max].
  double Number(const std::string& key, double fallback, double min, double max);
  double RequiredNumber(const std::string& key, double min, double max);
  std::optional<double> OptionalNumber(const std::string& key, double min, double max);
  bool Bool(const std::string& key, bool fallback);
  std::optional<std::string> OptionalString(const std::string& key);
  // The raw value (marked as read); nullptr when absent.
  const nlohmann::json* Raw(const std::string& key);
  RecipeFields Object(const std::string& key);

  // Throws on the first key that was never read.
  void RejectUnknown() const;

  const std::string& Source() const { return source_; }

 private:
  const nlohmann::json& value_;
  std::string source_;
  std::string path_;
  std::set<std::string> read_;
};

}  // namespace engine::audio
