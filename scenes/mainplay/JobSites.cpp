/*
 * Places what a job needs in the city: the dealer's start point and map marker, numbered roadside
 * points, and drive-in pads. Handles to the marks and points go into the dealer or the caller's
 * list, while a pad is returned. A pad has no job logic yet; AddPadTrigger in the header adds that
 * afterwards.
 */
#include "scenes/mainplay/JobSites.h"

#include <string>

#include "jobs/JobDealer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

void BuildDealerMarks(Scene& scene, JobDealer& dealer, const Vector3& startAt, const char* iconName,
                      const Color& iconColour) {
  Transform& object = dealer.transform();
  dealer.startingPoint = kit::Place(scene, "StartingPoint", startAt, &object).transform();
  GameObject& marker = kit::Place(scene, "MapMarker", {0, 0, 0}, &object);
  auto& icon = marker.AddComponent<minimap::MinimapMarker>();
  icon.icon = iconName;
  icon.iconColor = iconColour;
  dealer._mapMarker = marker;
  // Looked up by path, so the dialog must already exist; otherwise the dealer's field is left
  // unchanged.
  if (GameObject* dialog = scene.FindByPath("DialogCanvas/LeaveJobDialog")) dealer.leaveJobDialog = *dialog;
}

void BuildKerbPoints(Scene& scene, const char* group, const char* prefix, std::span<const KerbPoint> points,
                     std::vector<engine::Handle<Transform>>& spawnPoints) {
  GameObject& parent = scene.CreateObject(group);
  int i = 0;
  for (const KerbPoint& point : points) {
    GameObject& at = kit::Place(scene, prefix + std::to_string(i++), point.position, &parent.transform());
    at.transform().SetEulerAngles({0, point.yaw, 0});
    spawnPoints.emplace_back(at.transform());
  }
}

GameObject& BuildTriggerPad(Scene& scene, const TriggerPadLook& look) {
  GameObject& object = kit::Place(scene, look.name, look.at);
  object.SetLayer(physics::kIgnoreRaycastLayer);
  auto& box = object.AddComponent<physics::BoxCollider>();
  // Raised by half its height so the box stands on the object's origin: a height of 3 gives a
  // centre of 1.5 and a span from 0 to 3.
  box.SetCenter({0, look.size.y / 2, 0});
  box.SetSize(look.size);
  box.SetIsTrigger(true);
  // AddPadTrigger finds this child by the name "Pad".
  kit::Shape(scene, "Pad", engine::Shape::Box, {0, 0.03f, 0}, {look.size.x, 0.05f, look.size.z}, look.colour,
             &object.transform());
  auto& icon = object.AddComponent<minimap::MinimapMarker>();
  icon.icon = look.iconName;
  if (look.iconInPadColour) icon.iconColor = look.colour;
  icon.showOnRim = true;
  return object;
}

}  // namespace scenes::mainplay
