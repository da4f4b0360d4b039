/*
 * Plain text tests and one filter, used before a link is fetched or a mail is composed. They look
 * only at the characters and resolve or contact nothing.
 */
#include "platform/web/WebAddresses.h"

#include <algorithm>

namespace web {
namespace {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

bool HasControlOrSpace(std::string_view text) {
  // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed and count as
  // control characters.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

bool IsWebUrl(std::string_view url) {
  if (HasControlOrSpace(url)) return false;
  // Eight characters cover the longer scheme; url itself keeps its case.
  const std::string lower = LowerAscii(url.substr(0, 8));
  std::string_view rest;
  if (lower.starts_with("http://")) {
    rest = url.substr(7);
  } else if (lower.starts_with("https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  // A third slash straight after the scheme means an empty host.
  return !rest.empty() && rest.front() != '/';
}

bool IsMailAddress(std::string_view address) {
  if (address.empty() || address.size() > 254 || HasControlOrSpace(address)) return false;
  if (address.find_first_of("<>(),;:\\\"[]") != std::string_view::npos) return false;
  const std::size_t at = address.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
         address.find('@', at + 1) == std::string_view::npos;
}

std::string WithoutControlCharacters(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) kept += c;
  }
  return kept;
}

}  // namespace web
