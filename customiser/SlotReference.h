#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "customiser/WearableSetData.h"

namespace Vantor {

// The content of a save file: which slot it belongs to, its name, its style and the look.
struct SlotReference {
  std::int32_t slotID = 0;
  std::string saveName;
  std::string styleName;
  WearableSetData setData;

  bool operator==(const SlotReference&) const = default;

  // One compact JSON object, keys in the order above.
  std::string ToJson() const;
  // None, with why in the error, for a text that is not such a record.
  static std::optional<SlotReference> FromJson(std::string_view text, std::string& error);
};

}  // namespace Vantor
