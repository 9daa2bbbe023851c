#include "platform/scene_fields.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/errors.hpp"

namespace engine {

using nlohmann::json;

void FileContext::Fail(const std::string& field, const std::string& message) const {
  std::string text = file + ": ";
  if (!object.empty()) text += "object \"" + object + "\": ";
  if (!field.empty()) text += field + ": ";
  throw LoadError(text + message);
}

float ReadFloat(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_number()) ctx.Fail(field, "expected a number, found " + v.dump());
  if (std::abs(v.get<double>()) > std::numeric_limits<float>::max())
    ctx.Fail(field, "the number " + v.dump() + " is too large");
  return v.get<float>();
}

int ReadInt(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_number_integer()) ctx.Fail(field, "expected an integer, found " + v.dump());
  // Tested before the conversion, unsigned as unsigned: 2^64 - 1 must not read as -1.
  bool fits = v.is_number_unsigned()
                  ? v.get<unsigned long long>() <= std::numeric_limits<int>::max()
                  : v.get<long long>() >= std::numeric_limits<int>::min() &&
                        v.get<long long>() <= std::numeric_limits<int>::max();
  if (!fits) ctx.Fail(field, "the number " + v.dump() + " is too large");
  return v.get<int>();
}

bool ReadBool(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_boolean()) ctx.Fail(field, "expected true or false, found " + v.dump());
  return v.get<bool>();
}

std::string ReadString(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_string()) ctx.Fail(field, "expected a string, found " + v.dump());
  return v.get<std::string>();
}

Vec3 ReadVec3(const json& v, const FileContext& ctx, const std::string& field, float defaultZ) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    ctx.Fail(field, "expected [x, y] or [x, y, z], found " + v.dump());
  Vec3 out{ReadFloat(v[0], ctx, field), ReadFloat(v[1], ctx, field), defaultZ};
  if (v.size() == 3) out.z = ReadFloat(v[2], ctx, field);
  return out;
}

Vec2 ReadVec2(const json& v, const FileContext& ctx, const std::string& field) {
  if (!v.is_array() || v.size() != 2) ctx.Fail(field, "expected [x, y], found " + v.dump());
  return {ReadFloat(v[0], ctx, field), ReadFloat(v[1], ctx, field)};
}

Color ReadColor(const json& v, const FileContext& ctx, const std::string& field) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    unsigned r, g, b, a = 255;
    if ((s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4))
      return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    ctx.Fail(field, "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], found " + v.dump());
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4)
    ctx.Fail(field, "expected [r, g, b] or [r, g, b, a] (0..1), found " + v.dump());
  Color c{ReadFloat(v[0], ctx, field), ReadFloat(v[1], ctx, field), ReadFloat(v[2], ctx, field), 1};
  if (v.size() == 4) c.a = ReadFloat(v[3], ctx, field);
  return c;
}

void CheckKeys(const json& obj, std::initializer_list<std::string_view> allowed,
               const FileContext& ctx, const std::string& where) {
  if (!obj.is_object()) ctx.Fail(where, "expected an object, found " + obj.dump());
  for (auto& [k, v] : obj.items()) {
    bool ok = false;
    for (auto a : allowed) ok = ok || a == k;
    if (!ok) ctx.Fail(where.empty() ? k : where + "." + k, "unknown field");
  }
}

}  // namespace engine
