#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "customiser/Wearables.h"

namespace Vantor {

// A look as names and numbers, for files: the items and colours of the 17 slots by name, the
// morph values and the names of the skin, eye and brow materials.
struct WearableSetData {
  std::string characterStyleName;
  std::array<std::string, WearableIndices::slotCount> equippedWearables{};
  std::array<std::string, WearableIndices::slotCount> wearableMaterials{};
  std::vector<CharacterMorph> characterBodyMorphs;
  std::vector<CharacterMorph> characterFaceMorphs;
  std::string bodyMaterialName;
  std::string faceMaterialName;
  std::string eyeMaterialName;
  std::string browMaterialName;

  bool operator==(const WearableSetData&) const = default;

  // One compact JSON object, its keys the fields in declaration order.
  std::string ToJson() const;
  // The record of a JSON text; none, with why in the error, when the text is not valid JSON or
  // not this record (a missing or mistyped field, arrays of other than 17 entries).
  static std::optional<WearableSetData> FromJson(std::string_view text, std::string& error);
};

inline bool operator==(const CharacterMorph& a, const CharacterMorph& b) {
  return a.morphName == b.morphName && a.morphValue == b.morphValue;
}

}  // namespace Vantor
