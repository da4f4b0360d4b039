/*
 * Finds component methods by name and converts the loosely typed argument of such a call to the
 * parameter's type. A method found here is called through its entry, whose wrapper uses the
 * ConvertArgument overload for its parameter and reports false without calling when the conversion
 * is refused.
 */
#include "platform/engine/ClassInfo.h"

#include <cmath>

namespace engine {

// The nearest class wins, so an entry in a derived class hides one of the same name in its base.
// Null means the whole chain lacks it.
const MethodEntry* ClassInfo::FindMethod(std::string_view method) const {
  for (const ClassInfo* info = this; info; info = info->base_) {
    auto found = info->methods.find(method);
    if (found != info->methods.end()) return &found->second;
  }
  return nullptr;
}

std::string DescribeValue(const Value& value) {
  struct Describe {
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(int v) const { return "int " + std::to_string(v); }
    std::string operator()(float v) const { return "float " + std::to_string(v); }
    std::string operator()(const std::string& v) const { return "string \"" + v + "\""; }
    std::string operator()(bool v) const { return v ? "bool true" : "bool false"; }
  };
  return std::visit(Describe{}, value);
}

namespace detail {

// Numbers convert between int and float as an editor's event wiring would; strings and bools
// only match their own kind. A missing argument gives the parameter's zero.
bool ConvertArgument(const Value& value, int& out) {
  if (std::holds_alternative<std::monostate>(value)) return out = 0, true;
  if (auto* i = std::get_if<int>(&value)) return out = *i, true;
  if (auto* f = std::get_if<float>(&value)) {
    // The limit is the largest float below 2^31; casting anything beyond int's range is undefined.
    // Within it the cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (!std::isfinite(*f) || std::fabs(*f) > 2147483520.f) return false;
    out = static_cast<int>(*f);
    return true;
  }
  return false;
}

bool ConvertArgument(const Value& value, float& out) {
  if (std::holds_alternative<std::monostate>(value)) return out = 0, true;
  if (auto* f = std::get_if<float>(&value)) return out = *f, true;
  if (auto* i = std::get_if<int>(&value)) return out = static_cast<float>(*i), true;
  return false;
}

bool ConvertArgument(const Value& value, bool& out) {
  if (std::holds_alternative<std::monostate>(value)) return out = false, true;
  if (auto* b = std::get_if<bool>(&value)) return out = *b, true;
  // An int passes as a bool, so 3 is true and 0 is false, but a float is refused.
  if (auto* i = std::get_if<int>(&value)) return out = *i != 0, true;
  return false;
}

bool ConvertArgument(const Value& value, std::string& out) {
  if (std::holds_alternative<std::monostate>(value)) return out.clear(), true;
  if (auto* s = std::get_if<std::string>(&value)) return out = *s, true;
  return false;
}

}  // namespace detail
}  // namespace engine
