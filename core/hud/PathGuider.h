#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"
#include "platform/navigation/NavMesh.h"

// The guide line from the player to a target along the navigation mesh (straight through the air
// while he flies). Once asked for, the line is planned again every half second until told to
// stop; near the target it goes out until the next SetPath.
class PathGuider : public engine::Component {
  KORVIN_COMPONENT(PathGuider, engine::Component)
  static void Describe(engine::ClassBuilder<PathGuider>& c);

  // Shows the line and starts a re-plan loop towards t. Loops started earlier keep running and
  // draw towards the latest target too.
  void SetPath(const engine::Vector3& t);
  // Hides the line and stops every loop.
  void StopDrawingPath();
  // Writes the line from the player along the last path.
  void DrawPath();

  // Closer than this to the target, the line goes out.
  static constexpr float kNearDistance = 15;

  engine::Handle<engine::LineRenderer> myLineRenderer;
  engine::Handle<engine::Camera> cam;
  engine::Vector3 targetPos;
  navigation::NavMeshPath path;
  bool pathStart = false;
  float dist = 0;
  float wait = 0.5f;  // seconds of scaled time between two re-plans

 private:
  // One pass of the loop; it starts the next pass as a new routine.
  engine::Routine<> Replan();
  // The path from the player to the target; false without a player.
  bool PlanFromPlayer();
};
