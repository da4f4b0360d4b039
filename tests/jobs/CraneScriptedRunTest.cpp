#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/CityWithoutStory.h"
#include "tests/support/ScriptedRun.h"

namespace {

using json = nlohmann::json;

const std::filesystem::path kScript =
    std::filesystem::path(KORVIN_TESTS_DIR) / "jobs" / "data" / "crane-container.script";

struct Dump : testsupport::SceneDump {
  // Empty when the object is not in the dump.
  std::vector<float> At(const std::string& path) const {
    const json* object = Object(path);
    if (!object) return {};
    return (*object)["position"].get<std::vector<float>>();
  }
  // Where the containers in the scene are (two made from one template share a path).
  std::vector<std::vector<float>> Containers() const {
    std::vector<std::vector<float>> found;
    for (const json& object : root["objects"]) {
      const std::string path = object["path"];
      if (path.rfind("ContainerPrefabs/Container", 0) == 0 && path.ends_with("(Clone)")) {
        found.push_back(object["position"].get<std::vector<float>>());
      }
    }
    return found;
  }
};

// Runs korvin on the crane's script from a folder of its own, where the dumps land, with the
// city's traffic off so that no car decides anything.
class CraneScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  // Runs the walk and the job's start from the script file, then what follows it.
  int Run(const std::string& then) {
    std::ifstream in(kScript, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf() << then;
    const std::filesystem::path script = folder.path() / "crane.script";
    std::ofstream(script, std::ios::binary) << text.str();
    // A fresh player each run, with the traffic off, so the second run starts as the first did.
    std::filesystem::remove_all(data);
    Seed({{"TrafficDenisty", 0}});
    return ScriptedRunTest::Run(script, testsupport::RegisterWithoutStory);
  }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }

  // The crane's moves from where the job put the container and the zone: along the rail and the
  // boom together, the magnet down onto the container, up, along the rail and the boom to the
  // zone and down into it; then the job is left through the crane's own button.
  static std::string MovesFor(const Dump& started) {
    const std::vector<float> crane = started.At("Crane");
    const std::vector<float> container = started.Containers().at(0);
    const std::vector<float> zone = started.At("ContainerDropZone");
    std::vector<std::pair<double, std::string>> lines;
    const auto at = [&](double time, const std::string& line) { lines.emplace_back(time, line); };
    // Rail at 2 m/s; the arm at 10 scale units a frame, 0.003 m a unit; the rope at 2 m/s.
    const auto travel = [&](double from, float alongRail, float armFrom, float armTo) {
      const double railTime = std::abs(alongRail) / 2.0;
      at(from, "axis movecranehorizontal " + std::string(alongRail < 0 ? "1" : "-1"));
      at(from + railTime, "axis movecranehorizontal 0");
      const float scaleFrom = armFrom / 0.003f;
      const float scaleTo = armTo / 0.003f;
      const double armTime = std::abs(scaleTo - scaleFrom) / 10.0 / 30.0;
      const std::string key = scaleTo > scaleFrom ? "J" : "K";
      at(from, "key " + key + " down");
      at(from + armTime, "key " + key + " up");
      return from + std::max(railTime, armTime) + 0.3;
    };
    double t = travel(47.5, container[2] - crane[2], 9, container[0] - crane[0]);
    at(t, "key M down");  // 16 m up to the container's top, 5.6 m
    at(t + 5.1, "key M up");
    t += 5.5;
    at(t, "key N down");
    at(t + 4, "key N up");
    t += 4;
    at(t, "dump 3-lifted.json");
    t = travel(t, zone[2] - container[2], container[0] - crane[0], zone[0] - crane[0]);
    at(t, "key M down");
    at(t + 4.5, "key M up");
    t += 5;
    at(t, "dump 4-dropped.json");
    at(t + 0.5, "press HUD/CraneControls/LeaveButton");
    at(t + 1, "press DialogCanvas/LeaveJobDialog/YesButton");
    at(t + 1.5, "dump 5-left.json");
    at(t + 1.5, "quit");
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(4);
    for (const auto& [time, line] : lines) text << time << " " << line << "\n";
    return text.str();
  }

  static bool Near(const std::vector<float>& a, const std::vector<float>& b, float within) {
    if (a.size() != 3 || b.size() != 3) return false;
    return std::abs(a[0] - b[0]) < within && std::abs(a[2] - b[2]) < within;
  }
};

TEST_F(CraneScriptedRunTest, OneContainerFromTheShipIntoTheZoneBringsTheNextAndPaysNothing) {
  ASSERT_EQ(Run("47.1 quit\n"), 0) << err.str();
  const std::string moves = MovesFor(Read("2-started.json"));
  ASSERT_EQ(Run(moves), 0) << err.str() << moves;

  // Walked into the crane's trigger: the shared prompt asks for the crane.
  const Dump asked = Read("1-asked.json");
  ASSERT_FALSE(asked.root.is_discarded());
  EXPECT_TRUE(asked.Shown("DialogCanvas/JobPermissionDialog"));
  EXPECT_EQ(asked.Label("DialogCanvas/JobPermissionDialog/JobTitle"), "Crane Driver");
  EXPECT_EQ(asked.Label("DialogCanvas/JobPermissionDialog/JobInfo"),
            "Move Container from Ship and Drop them at required Point");
  const int coins = asked.root["prefs"].value("coins", -1);

  const Dump started = Read("2-started.json");
  EXPECT_FALSE(started.Shown("DialogCanvas/JobPermissionDialog"));
  EXPECT_TRUE(started.Shown("Crane/CraneCamera/CabinView"));
  EXPECT_TRUE(started.Shown("HUD/CraneControls"));
  EXPECT_FALSE(started.Shown("HUD/CraneControls/DropButton"));
  EXPECT_EQ(started.Label("HUD/MessageDialog/Bg/Message"), "Pick Pointed Container");
  ASSERT_EQ(started.Containers().size(), 1u);
  EXPECT_TRUE(Near(started.At("ContainerArrow"), started.Containers()[0], 0.01f));
  EXPECT_FALSE(started.Shown("ContainerDropZone"));  // until a container hangs on the magnet

  // On the magnet, well clear of the deck; the zone and the drop button are up.
  const Dump lifted = Read("3-lifted.json");
  ASSERT_EQ(lifted.Containers().size(), 1u);
  EXPECT_GT(lifted.Containers()[0][1], 8.f);
  EXPECT_TRUE(lifted.Shown("ContainerDropZone"));
  EXPECT_TRUE(lifted.Shown("HUD/CraneControls/DropButton"));
  EXPECT_FALSE(lifted.Shown("ContainerArrow"));

  // Set down in the zone: let go, the next container waits on the deck with the arrow over it,
  // and the zone moved on.
  const Dump dropped = Read("4-dropped.json");
  const std::vector<std::vector<float>> containers = dropped.Containers();
  ASSERT_EQ(containers.size(), 2u);
  const bool firstIsDown = containers[0][1] < containers[1][1];
  const std::vector<float>& down = containers[firstIsDown ? 0 : 1];
  const std::vector<float>& next = containers[firstIsDown ? 1 : 0];
  EXPECT_TRUE(Near(down, lifted.At("ContainerDropZone"), 3.f));
  EXPECT_LT(down[1], 3.f);
  EXPECT_NEAR(next[1], 3.05f, 0.1f);  // on the deck
  EXPECT_TRUE(dropped.Shown("ContainerArrow"));
  EXPECT_TRUE(Near(dropped.At("ContainerArrow"), next, 0.01f));
  EXPECT_FALSE(dropped.Shown("HUD/CraneControls/DropButton"));
  EXPECT_EQ(dropped.Label("HUD/MessageDialog/Bg/Message"), "Good Job! Now Pick Next Container");
  EXPECT_EQ(dropped.root["prefs"].value("coins", -1), coins);  // the crane pays nothing

  // Left: the containers are gone, the player walks again and the crane's mark is back.
  const Dump left = Read("5-left.json");
  EXPECT_TRUE(left.Containers().empty());
  EXPECT_FALSE(left.Shown("HUD/CraneControls"));
  EXPECT_FALSE(left.Shown("Crane/CraneCamera"));
  EXPECT_TRUE(left.Shown("CraneDealer/TriggerMark"));
  EXPECT_EQ(left.Label("HUD/MessageDialog/Bg/Message"), "You Left the JOB");
}

}  // namespace
