#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// Paths through waypoints and the mover that runs an object along one at a steady speed: fly-over
// cameras of mission intros, passengers walking from a stop to their seat.
namespace spline {

// A path through waypoints. The points are the listed transforms, or, when none are listed, the
// children of the path's object in hierarchy order. A curved path passes through every point.
class SplinePath : public engine::Component {
  KORVIN_COMPONENT(SplinePath, engine::Component)

  std::vector<engine::Handle<engine::Transform>> waypoints;
  bool curved = true;
  bool closed = false;  // the last point leads back to the first
  int samplesPerSegment = 16;

  // World positions of the waypoints that still exist, in order.
  std::vector<engine::Vector3> ControlPoints() const;
};

// A path flattened into short straight spans, so that a point can be found by distance along it.
class SampledPath {
 public:
  // An empty list gives an empty path; one point gives a path of length 0 at that point.
  void Build(const std::vector<engine::Vector3>& points, bool curved, bool closed, int samplesPerSegment);

  bool empty() const { return points_.empty(); }
  float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
  // Distances outside the path are clamped to its ends; an empty path gives zero.
  engine::Vector3 PointAt(float distance) const;
  // The unit direction of travel there; zero on a path of length 0.
  engine::Vector3 DirectionAt(float distance) const;
  const std::vector<engine::Vector3>& points() const { return points_; }

 private:
  std::size_t SpanAt(float distance) const;
  std::vector<engine::Vector3> points_;
  std::vector<float> cumulative_;  // distance from the start to each point
};

enum class LoopType {
  Once,      // stops at the far end
  Loop,      // starts again from the near end
  PingPong,  // turns round at each end
};

// Moves its object along a path at a steady speed in scaled time, so a paused game holds it.
// Waypoints that move while it runs are followed from the next frame on.
class SplineMover : public engine::Component {
  KORVIN_COMPONENT(SplineMover, engine::Component)
  static void Describe(engine::ClassBuilder<SplineMover>& c);

  engine::Handle<SplinePath> path;
  float speed = 10;  // units per second
  LoopType loopType = LoopType::Once;
  bool orientToPath = true;  // faces the direction of travel
  bool reverse = false;      // a start runs from the last point to the first
  bool moveOnStart = false;  // starts by itself when the component starts
  // Raised each time a run of a Once path reaches its end.
  engine::UiEvent<> onPathEnd;

  // Takes a new path and stands still until the next start.
  void SetPath(SplinePath* newPath);
  // From the start of the path (its end when reversed), placed there at once.
  void StartMove();
  // Stands where it is; a start begins again from the start.
  void Stop();
  void Pause();
  void Resume();
  // Turns round where it stands and runs back; a stopped mover sets off again.
  void Reverse();

  bool isMoving() const { return moving_ && !paused_; }
  bool isPaused() const { return moving_ && paused_; }
  // Distance from the path's first point to where the mover stands.
  float distance() const { return distance_; }
  // +1 towards the last point, -1 towards the first.
  int direction() const { return direction_; }
  const SampledPath& sampled() const { return sampled_; }

  void Start() override;
  void Update() override;

 private:
  // Re-samples when the path or its waypoints changed; false when there is no path left.
  bool Refresh();
  void Place();
  void Advance(float delta);

  SampledPath sampled_;
  // What the samples were made from, to notice a change.
  std::vector<engine::Vector3> sampledFrom_;
  bool sampledCurved_ = true;
  bool sampledClosed_ = false;
  int sampledSamples_ = 0;
  float distance_ = 0;
  int direction_ = 1;
  bool moving_ = false;
  bool paused_ = false;
};

}  // namespace spline
