/*
 * Keeps a guide line between the player and targetPos. SetPath plans at once and starts Replan,
 * which waits, plans, draws and then launches itself anew, so the chain lasts until
 * StopAllRoutines. The planned path is shared state: PlanFromPlayer writes it and DrawPath turns
 * it into line positions.
 */
#include "core/hud/PathGuider.h"

#include <vector>

#include "core/hub/KorvinController.h"
#include "platform/navigation/Navigation.h"

namespace {
engine::Transform* PlayerBody() {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->player.get() : nullptr;
}
}  // namespace

void PathGuider::Describe(engine::ClassBuilder<PathGuider>& c) {
  c.Method("StopDrawingPath", &PathGuider::StopDrawingPath);
  c.Method("DrawPath", &PathGuider::DrawPath);
}

bool PathGuider::PlanFromPlayer() {
  engine::Transform* body = PlayerBody();
  if (!body) {
    // Old corners are dropped, so DrawPath cannot show a route planned from an earlier position.
    path.ClearCorners();
    return false;
  }
  navigation::CalculatePath(body->position(), targetPos, navigation::kAllAreas, path);
  return true;
}

void PathGuider::SetPath(const engine::Vector3& t) {
  if (engine::LineRenderer* line = myLineRenderer.get()) line->SetEnabled(true);
  targetPos = t;
  PlanFromPlayer();
  pathStart = true;
  StartRoutine(Replan());
}

engine::Routine<> PathGuider::Replan() {
  co_await engine::WaitForSeconds(wait);
  if (PlanFromPlayer()) {
    // The second lookup needs no check: PlanFromPlayer just found the body and nothing suspends in
    // between.
    dist = engine::Vector3::Distance(PlayerBody()->position(), targetPos);
    // At a distance of 14 the line goes off, at exactly 15 it stays.
    if (dist < kNearDistance) {
      if (engine::LineRenderer* line = myLineRenderer.get()) line->SetEnabled(false);
      co_await engine::NextFrame();
    }
  }
  if (pathStart) DrawPath();
  StartRoutine(Replan());
}

void PathGuider::StopDrawingPath() {
  if (engine::LineRenderer* line = myLineRenderer.get()) line->SetEnabled(false);
  StopAllRoutines();
}

void PathGuider::DrawPath() {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* body = PlayerBody();
  engine::LineRenderer* line = myLineRenderer.get();
  if (!hub || !body || !line) return;
  // Flight is tested before the corners, so the straight line appears even when the mesh gave no
  // route.
  if (hub->isPlayerFlying) {
    line->SetPositions({body->position(), targetPos});
    return;
  }
  if (path.corners.empty()) return;
  // From where the player stands, not from the corner the mesh put under him.
  std::vector<engine::Vector3> points = path.corners;
  points.front() = body->position();
  line->SetPositions(std::move(points));
}
