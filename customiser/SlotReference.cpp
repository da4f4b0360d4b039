/*
 * Converts a save record to one JSON object and back. The look inside it goes through
 * WearableSetData's own ToJson and FromJson, so the rules for its fields stay in one place.
 * Reading stops at the first bad field, leaves the reason in the error and returns none instead of
 * a partly filled record.
 */
#include "customiser/SlotReference.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace Vantor {

namespace {
using Json = nlohmann::ordered_json;
}  // namespace

std::string SlotReference::ToJson() const {
  Json record;
  record["slotID"] = slotID;
  record["saveName"] = saveName;
  record["styleName"] = styleName;
  // Parsed again so that the look is stored as a nested object; the bare string would become a
  // quoted text, which FromJson refuses.
  record["setData"] = Json::parse(setData.ToJson());
  return record.dump();
}

std::optional<SlotReference> SlotReference::FromJson(std::string_view text, std::string& error) {
  const Json record = Json::parse(text.begin(), text.end(), nullptr, false);
  if (record.is_discarded() || !record.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  SlotReference slot;
  const auto id = record.find("slotID");
  // Compared at 64 bits before narrowing: 2147483648 is refused instead of wrapping to a negative
  // id.
  if (id == record.end() || !id->is_number_integer() || id->get<std::int64_t>() < INT32_MIN ||
      id->get<std::int64_t>() > INT32_MAX) {
    error = "\"slotID\" is missing or not a whole number";
    return std::nullopt;
  }
  slot.slotID = static_cast<std::int32_t>(id->get<std::int64_t>());
  for (const auto& [key, field] : {std::pair{"saveName", &slot.saveName}, std::pair{"styleName", &slot.styleName}}) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string()) {
      error = std::string("\"") + key + "\" is missing or not a text";
      return std::nullopt;
    }
    *field = found->get<std::string>();
  }
  const auto set = record.find("setData");
  if (set == record.end() || !set->is_object()) {
    error = "\"setData\" is missing or not an object";
    return std::nullopt;
  }
  std::string why;
  std::optional<WearableSetData> data = WearableSetData::FromJson(set->dump(), why);
  if (!data) {
    error = "\"setData\": " + why;
    return std::nullopt;
  }
  slot.setData = std::move(*data);
  return slot;
}

}  // namespace Vantor
