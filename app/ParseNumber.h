#pragma once

#include <charconv>
#include <string_view>

namespace app {

// The whole text must be the number: "12abc" and "" are malformed.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace app
