/*
 * Writes a look as compact JSON and reads it back strictly. ToJson and FromJson name the same nine
 * keys, so a key changed in one must change in the other. Reading parses without exceptions, then
 * passes the record through small readers that check a field before copying it and leave the
 * reason when they refuse. They fill a local record that is returned only when the last one
 * succeeds; extra keys are ignored.
 */
#include "customiser/WearableSetData.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Vantor {

namespace {

using Json = nlohmann::ordered_json;

// A 32-bit value written as its shortest form (0.1, not 0.10000000149011612).
double Shortest(float value) {
  // JSON has no infinity or NaN: the library would write null, which ReadMorphs refuses, so the
  // whole file would be unreadable. 0 keeps it loadable.
  if (!std::isfinite(value)) return 0;
  std::array<char, 32> text{};
  auto [end, failed] = std::to_chars(text.data(), text.data() + text.size(), value);
  if (failed != std::errc()) return value;
  double wide = value;
  // Reads the short digits back as a double: the float 0.1 prints as "0.1", and the double nearest
  // to that is written as 0.1 again.
  std::from_chars(text.data(), end, wide);
  return wide;
}

Json Morphs(const std::vector<CharacterMorph>& morphs) {
  // Made an array explicitly, so that no morphs gives [] and not null, which ReadMorphs would
  // refuse.
  Json list = Json::array();
  for (const CharacterMorph& morph : morphs) {
    list.push_back(Json{{"morphName", morph.morphName}, {"morphValue", Shortest(morph.morphValue)}});
  }
  return list;
}

bool ReadString(const Json& record, const char* key, std::string& out, std::string& error) {
  auto found = record.find(key);
  if (found == record.end() || !found->is_string()) {
    error = std::string("\"") + key + "\" is missing or not a text";
    return false;
  }
  out = found->get<std::string>();
  return true;
}

bool ReadSlots(const Json& record, const char* key, std::array<std::string, WearableIndices::slotCount>& out,
               std::string& error) {
  auto found = record.find(key);
  // The exact length is checked before the loop, which indexes the list by the size of out: with
  // 17 slots, 16 or 18 entries are refused.
  if (found == record.end() || !found->is_array() || found->size() != out.size()) {
    error = std::string("\"") + key + "\" is not a list of " + std::to_string(out.size()) + " texts";
    return false;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Json& entry = (*found)[i];
    if (!entry.is_string()) {
      error = std::string("\"") + key + "\" entry " + std::to_string(i) + " is not a text";
      return false;
    }
    out[i] = entry.get<std::string>();
  }
  return true;
}

bool ReadMorphs(const Json& record, const char* key, std::vector<CharacterMorph>& out, std::string& error) {
  auto found = record.find(key);
  if (found == record.end() || !found->is_array()) {
    error = std::string("\"") + key + "\" is not a list";
    return false;
  }
  for (const Json& entry : *found) {
    // An entry that is no object gets end() for both, and the first test below refuses it before
    // either iterator is read.
    auto name = entry.is_object() ? entry.find("morphName") : entry.end();
    auto value = entry.is_object() ? entry.find("morphValue") : entry.end();
    // Each iterator is compared with end() before it is followed. 1e39 is finite as a double but
    // above a float's limit of about 3.4e38, so it is refused.
    if (!entry.is_object() || name == entry.end() || !name->is_string() || value == entry.end() ||
        !value->is_number() || !std::isfinite(value->get<double>()) ||
        // A weight beyond a float's range would read as infinite and be written back as 0.
        !std::isfinite(static_cast<float>(value->get<double>()))) {
      error = std::string("\"") + key + "\" holds an entry that is not a morph";
      return false;
    }
    out.emplace_back(name->get<std::string>(), value->get<float>());
  }
  return true;
}

}  // namespace

std::string WearableSetData::ToJson() const {
  Json record;
  record["characterStyleName"] = characterStyleName;
  record["equippedWearables"] = equippedWearables;
  record["wearableMaterials"] = wearableMaterials;
  record["characterBodyMorphs"] = Morphs(characterBodyMorphs);
  record["characterFaceMorphs"] = Morphs(characterFaceMorphs);
  record["bodyMaterialName"] = bodyMaterialName;
  record["faceMaterialName"] = faceMaterialName;
  record["eyeMaterialName"] = eyeMaterialName;
  record["browMaterialName"] = browMaterialName;
  return record.dump();
}

std::optional<WearableSetData> WearableSetData::FromJson(std::string_view text, std::string& error) {
  const Json record = Json::parse(text.begin(), text.end(), nullptr, false);
  if (record.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!record.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  WearableSetData data;
  // The chain stops at the first reader that fails, so the error describes the earliest bad field
  // in this order and is not overwritten by a later one.
  if (!ReadString(record, "characterStyleName", data.characterStyleName, error) ||
      !ReadSlots(record, "equippedWearables", data.equippedWearables, error) ||
      !ReadSlots(record, "wearableMaterials", data.wearableMaterials, error) ||
      !ReadMorphs(record, "characterBodyMorphs", data.characterBodyMorphs, error) ||
      !ReadMorphs(record, "characterFaceMorphs", data.characterFaceMorphs, error) ||
      !ReadString(record, "bodyMaterialName", data.bodyMaterialName, error) ||
      !ReadString(record, "faceMaterialName", data.faceMaterialName, error) ||
      !ReadString(record, "eyeMaterialName", data.eyeMaterialName, error) ||
      !ReadString(record, "browMaterialName", data.browMaterialName, error)) {
    return std::nullopt;
  }
  return data;
}

}  // namespace Vantor
