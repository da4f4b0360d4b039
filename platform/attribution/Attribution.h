#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Engine;
}

namespace attribution {

using Attribute = std::variant<int, double, bool, std::string>;
using AttributeList = std::vector<std::pair<std::string, Attribute>>;

struct AttributionEvent {
  std::string name;
  AttributeList attributes;
};

// Stand-in for the marketing attribution service: events go to "attribution.jsonl" in the data
// folder, one JSON object per line: {"event": name, "attributes": {...}}. A failed write is
// logged and the game carries on; the event is still kept in events().
class AttributionSdk {
 public:
  static constexpr const char* kEventFileName = "attribution.jsonl";

  explicit AttributionSdk(std::filesystem::path dataFolder);
  // The running game's instance (Engine::Service) writes to its persistent data folder.
  explicit AttributionSdk(engine::Engine& engine);

  void CustomEvent(std::string name, const AttributeList& attributes);

  // Everything sent by this instance, in order.
  const std::vector<AttributionEvent>& events() const { return events_; }
  std::filesystem::path eventFilePath() const { return dataFolder_ / kEventFileName; }

 private:
  std::filesystem::path dataFolder_;
  std::vector<AttributionEvent> events_;
};

}  // namespace attribution
