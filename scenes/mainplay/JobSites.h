#pragma once

#include <span>
#include <vector>

#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"
#include "scenes/mainplay/CityBuild.h"

class JobDealer;

// The places in the city the job scenes share in shape: the dealer's marks, the points along the
// kerb where a job's people wait, and the pads the player drives into.
namespace scenes::mainplay {

// The dealer's marks under its object: the start point the player is guided to (startAt, local to
// the dealer), its marker on the minimap, and the hub's leave-job dialog.
void BuildDealerMarks(Scene& scene, JobDealer& dealer, const Vector3& startAt, const char* iconName,
                      const Color& iconColour);

// A point at a road's edge, turned so that its left side is the pavement where the job's person
// waits. A yaw of 0 puts the pavement to the west, 90 to the north, 180 to the east, 270 to the
// south.
struct KerbPoint {
  Vector3 position;
  float yaw;
};

// The points under a group object named group, each named prefix and its number, each one of the
// dealer's spawn points in turn.
void BuildKerbPoints(Scene& scene, const char* group, const char* prefix, std::span<const KerbPoint> points,
                     std::vector<engine::Handle<Transform>>& spawnPoints);

// Where a job's trigger pad lies and how it shows.
struct TriggerPadLook {
  const char* name;
  const char* iconName;
  Vector3 at;
  Vector3 size;  // the trigger box's; the pad covers its floor
  Color colour;  // the pad's
  bool iconInPadColour;  // otherwise the icon keeps the minimap's own colour
};
// The size of the pads across the kerb lane, where a job's people get in and out.
inline constexpr Vector3 kKerbPadSize{5, 3, 8};

// A pad the player drives into, seen on the minimap, with its trigger box.
GameObject& BuildTriggerPad(Scene& scene, const TriggerPadLook& look);

// The job's own trigger component on a pad, given the pad to colour and, where it has one, the icon.
template <class Point>
Point& AddPadTrigger(GameObject& pad) {
  auto& point = pad.AddComponent<Point>();
  if (Transform* shape = pad.transform().Find("Pad")) point.render = shape->gameObject().GetComponent<engine::Renderer>();
  if constexpr (requires { point.marker; }) point.marker = pad.GetComponent<minimap::MinimapMarker>();
  return point;
}

}  // namespace scenes::mainplay
