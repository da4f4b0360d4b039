#pragma once

#include <string>
#include <variant>

namespace engine {

// The argument of a call by name: none, or one int, float, string or bool, as scene wiring,
// animation events, scripts and messages pass them.
using Value = std::variant<std::monostate, int, float, std::string, bool>;

std::string DescribeValue(const Value& value);

}  // namespace engine
