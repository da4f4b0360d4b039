/*
 * Recomputes the navigation path between two transforms each frame and feeds its corners to a line
 * renderer. Update calculates into Drawpath, DrawPath flattens the corners to onRoadYPosition, and
 * Update may then lift the line to the start's height. SetTarget and StartCalculation rearm the
 * event that announces the first line.
 */
#include "core/hud/MapPathCreator.h"

#include "platform/navigation/Navigation.h"

engine::Handle<mapPathCreator> mapPathCreator::instance;
mapPathCreator::PathCalculationStarted mapPathCreator::pathCalculationStartedEvent;

void mapPathCreator::Describe(engine::ClassBuilder<mapPathCreator>& c) {
  c.Method("StartCalculation", &mapPathCreator::StartCalculation);
  c.Method("EnablePathLine", &mapPathCreator::EnablePathLine);
  c.Method("ResetPath", &mapPathCreator::ResetPath);
}

void mapPathCreator::Awake() {
  // A later instance leaves a living first one in place.
  if (!instance) instance = this;
  Drawpath = navigation::NavMeshPath{};
  if (engine::LineRenderer* line = onRoadLineRenderer.get()) line->SetWidth(onRoadLineWidth);
}

void mapPathCreator::Update() {
  engine::Transform* from = StartTransform.get();
  engine::Transform* to = EndTransform.get();
  if (!from || !to) return;
  navigation::CalculatePath(from->position(), to->position(), AreaNumber, Drawpath);
  DrawPath();
  engine::LineRenderer* line = onRoadLineRenderer.get();
  if (showOnRoadLine && line && line->positionCount() > 1) {
    std::vector<engine::Vector3> points = line->positions();
    // Replaces the flat height with one just above the start: a start at y 12 puts all points at
    // 12.1.
    for (engine::Vector3& point : points) point.y = from->position().y + 0.1f;
    line->SetPositions(std::move(points));
  }
}

void mapPathCreator::DrawPath() {
  engine::LineRenderer* line = onRoadLineRenderer.get();
  // A path needs two corners to make a segment; with fewer, the previous line and wayPoint stay.
  if (!line || Drawpath.corners.size() < 2) return;
  line->gameObject().SetActive(true);
  std::vector<engine::Vector3> points;
  points.reserve(Drawpath.corners.size());
  for (const engine::Vector3& corner : Drawpath.corners) points.push_back({corner.x, onRoadYPosition, corner.z});
  line->SetPositions(std::move(points));
  wayPoint = Drawpath.corners;
  // The flag is set only once someone is listening, so a late subscriber still gets the event on
  // the next drawn frame.
  if (!pathEventInvoked && !pathCalculationStartedEvent.empty()) {
    pathCalculationStartedEvent.Raise(true, *line);
    pathEventInvoked = true;
  }
}

void mapPathCreator::SetTarget(engine::Transform* newTarget) {
  pathEventInvoked = false;
  startCalculation = true;
  EnablePathLine(true);
  EndTransform = newTarget;
}

void mapPathCreator::StartCalculation(bool start) {
  pathEventInvoked = false;
  startCalculation = start;
  EnablePathLine(true);
}

void mapPathCreator::EnablePathLine(bool enable) {
  if (engine::LineRenderer* line = onRoadLineRenderer.get()) line->SetEnabled(enable);
}

void mapPathCreator::ResetPath() {
  startCalculation = false;
  if (engine::LineRenderer* line = onRoadLineRenderer.get()) line->SetPositionCount(0);
}
