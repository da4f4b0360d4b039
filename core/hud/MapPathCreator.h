#pragma once

#include <vector>

#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/navigation/NavMesh.h"

// The road line on the minimap: every frame, the navigation path from its start to its end,
// drawn flat at the minimap line's height.
class mapPathCreator : public engine::Component {
  KORVIN_COMPONENT(mapPathCreator, engine::Component)
  static void Describe(engine::ClassBuilder<mapPathCreator>& c);

  using PathCalculationStarted = engine::StaticEvent<bool, engine::LineRenderer&>;

  // The first one created in the run that is still alive.
  static engine::Handle<mapPathCreator> instance;
  // Raised once per target, when the first line is drawn.
  static PathCalculationStarted pathCalculationStartedEvent;

  void Awake() override;
  void Update() override;

  void SetTarget(engine::Transform* newTarget);
  void StartCalculation(bool start);
  void EnablePathLine(bool enable);
  void ResetPath();

  bool showOnRoadLine = false;
  engine::Handle<engine::LineRenderer> onRoadLineRenderer;
  float onRoadYPosition = 0;
  navigation::NavMeshPath Drawpath;
  std::vector<engine::Vector3> wayPoint;
  engine::Handle<engine::Transform> StartTransform;
  engine::Handle<engine::Transform> EndTransform;
  int AreaNumber = navigation::kAllAreas;
  bool startCalculation = false;
  bool pathEventInvoked = false;
  float width = 10;
  float onRoadLineWidth = 5;
  engine::Handle<engine::GameObject> player1;

 private:
  void DrawPath();
};
