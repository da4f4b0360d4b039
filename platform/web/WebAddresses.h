#pragma once

#include <string>
#include <string_view>

// The checks on outside text that a link or a mail address must pass before it is used. Plain
// string work, kept apart from the transfers so that settings parsers can use them alone.
namespace web {

// Whether the text holds a space or a control character anywhere.
bool HasControlOrSpace(std::string_view text);
// Whether a link may be fetched: an http or https address with a host and no control characters.
bool IsWebUrl(std::string_view url);
// Whether a text may stand as a mail address: one "@" with text on both sides, no spaces, angle
// brackets or control characters.
bool IsMailAddress(std::string_view address);
// The text with CR, LF and every other control character removed.
std::string WithoutControlCharacters(std::string_view text);

}  // namespace web
