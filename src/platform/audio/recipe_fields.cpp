#include "platform/audio/recipe_fields.hpp"

#include "platform/errors.hpp"
#include "platform/parse_number.hpp"

namespace engine::audio {

RecipeFields::RecipeFields(const nlohmann::json& value, std::string source, std::string path)
    : value_(value), source_(std::move(source)), path_(std::move(path)) {
  if (!value_.is_object())
    throw LoadError(source_ + ": " + (path_.empty() ? "recipe" : path_) + ": expected an object");
}

std::string RecipeFields::PathOf(const std::string& key) const {
  return path_.empty() ? key : path_ + "." + key;
}

void RecipeFields::Fail(const std::string& key, const std::string& message) const {
  throw LoadError(source_ + ": " + PathOf(key) + ": " + message);
}

const nlohmann::json* RecipeFields::Raw(const std::string& key) {
  read_.insert(key);
  auto it = value_.find(key);
  return it == value_.end() ? nullptr : &*it;
}

std::optional<double> RecipeFields::OptionalNumber(const std::string& key, double min, double max) {
  const nlohmann::json* v = Raw(key);
  if (!v) return std::nullopt;
  if (!v->is_number()) Fail(key, "expected a number");
  double d = v->get<double>();
  if (d < min) Fail(key, "must be at least " + FormatShort(min) + ", got " + FormatShort(d));
  if (d > max) Fail(key, "must be at most " + FormatShort(max) + ", got " + FormatShort(d));
  return d;
}

double RecipeFields::Number(const std::string& key, double fallback, double min, double max) {
  return OptionalNumber(key, min, max).value_or(fallback);
}

double RecipeFields::RequiredNumber(const std::string& key, double min, double max) {
  if (!Has(key)) Fail(key, "missing");
  return *OptionalNumber(key, min, max);
}

bool RecipeFields::Bool(const std::string& key, bool fallback) {
  const nlohmann::json* v = Raw(key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(key, "expected true or false");
  return v->get<bool>();
}

std::optional<std::string> RecipeFields::OptionalString(const std::string& key) {
  const nlohmann::json* v = Raw(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) Fail(key, "expected a string");
  return v->get<std::string>();
}

RecipeFields RecipeFields::Object(const std::string& key) {
  const nlohmann::json* v = Raw(key);
  if (!v) Fail(key, "missing");
  return RecipeFields(*v, source_, PathOf(key));
}

void RecipeFields::RejectUnknown() const {
  for (const auto& [key, unused] : value_.items())
    if (!read_.count(key)) Fail(key, "unknown field");
}

}  // namespace engine::audio
