#pragma once
// Reading the values of a scene file's fields: a value of the wrong kind or out of range, or a
// key the file may not use, fails the load with an error naming the file, the object and the
// field.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/math.hpp"

namespace engine {

// Where in a scene file something is, for error messages: "FILE: object "NAME": FIELD: ...".
struct FileContext {
  std::string file;
  std::string object;
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const;
};

// Typed reads of JSON values with errors naming the field.
float ReadFloat(const nlohmann::json& v, const FileContext& ctx, const std::string& field);
int ReadInt(const nlohmann::json& v, const FileContext& ctx, const std::string& field);
bool ReadBool(const nlohmann::json& v, const FileContext& ctx, const std::string& field);
std::string ReadString(const nlohmann::json& v, const FileContext& ctx, const std::string& field);
Vec3 ReadVec3(const nlohmann::json& v, const FileContext& ctx, const std::string& field,
              float defaultZ = 0);
Vec2 ReadVec2(const nlohmann::json& v, const FileContext& ctx, const std::string& field);
Color ReadColor(const nlohmann::json& v, const FileContext& ctx, const std::string& field);
// Rejects keys of `obj` not in `allowed`.
void CheckKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> allowed,
               const FileContext& ctx, const std::string& where);

}  // namespace engine
