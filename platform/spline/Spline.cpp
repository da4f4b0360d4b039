/*
 * Flattens waypoints into a polyline with running lengths and moves an object along it by
 * distance, so its speed does not depend on how the waypoints are spaced. On each update of a
 * running mover, the waypoints are read again, the samples rebuilt if anything changed, the
 * distance advanced by the loop rule and the object placed. Refreshing has to come before
 * advancing and placing, since both work from the samples.
 */
#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace spline {

using engine::Vector3;

// ---- SplinePath ---------------------------------------------------------------------------

std::vector<Vector3> SplinePath::ControlPoints() const {
  std::vector<Vector3> points;
  // A list with entries wins even if all its transforms are gone: the result is then empty and
  // does not fall back to the children.
  if (!waypoints.empty()) {
    for (const auto& waypoint : waypoints) {
      if (const engine::Transform* at = waypoint.get()) points.push_back(at->position());
    }
    return points;
  }
  for (const engine::Transform* child : transform().children()) {
    if (child->IsAlive() && child->gameObject().IsAlive()) points.push_back(child->position());
  }
  return points;
}

// ---- SampledPath --------------------------------------------------------------------------

namespace {

// Uniform Catmull-Rom between p1 and p2: passes through both, with tangents from the neighbours.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // At t = 0 only p1 * 2 is left, and the half makes it p1; at t = 1 the other points cancel out
  // and p2 remains.
  return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
         0.5f;
}

}  // namespace

void SampledPath::Build(const std::vector<Vector3>& points, bool curved, bool closed, int samplesPerSegment) {
  points_.clear();
  cumulative_.clear();
  const std::size_t n = points.size();
  if (n == 0) return;
  points_.push_back(points[0]);
  // Closing adds the segment from the last point to the first. Four points open give 3 segments,
  // and with 16 samples each that makes 1 + 3 * 16 = 49 sampled points.
  const std::size_t segments = n < 2 ? 0 : (closed ? n : n - 1);
  const int samples = curved ? std::max(samplesPerSegment, 1) : 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vector3& p1 = points[i];
    const Vector3& p2 = points[(i + 1) % n];
    if (samples == 1) {
      points_.push_back(p2);
      continue;
    }
    // The ends of an open path take themselves as their missing neighbour.
    const Vector3& p0 = closed ? points[(i + n - 1) % n] : points[i == 0 ? 0 : i - 1];
    const Vector3& p3 = closed ? points[(i + 2) % n] : points[std::min(i + 2, n - 1)];
    // Starts at 1 because the segment's first point is already stored, as the end of the previous
    // segment or as the path's first point.
    for (int s = 1; s < samples; ++s) {
      points_.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / static_cast<float>(samples)));
    }
    points_.push_back(p2);  // exactly on the waypoint
  }
  cumulative_.reserve(points_.size());
  cumulative_.push_back(0);
  for (std::size_t i = 1; i < points_.size(); ++i) {
    cumulative_.push_back(cumulative_.back() + Vector3::Distance(points_[i - 1], points_[i]));
  }
}

// Needs at least two points, which both callers check: with fewer, size() - 2 would wrap round.
// For lengths 0, 2, 5, distance 2 gives span 1, and distance 5 is brought back from index 2 to
// span 1.
std::size_t SampledPath::SpanAt(float distance) const {
  // The span [i, i + 1] that holds the distance; the last span for the very end.
  auto after = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  const auto index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - cumulative_.begin() - 1, 0));
  return std::min(index, points_.size() - 2);
}

Vector3 SampledPath::PointAt(float distance) const {
  if (points_.empty()) return Vector3::zero();
  if (points_.size() == 1) return points_[0];
  const float d = std::clamp(distance, 0.f, length());
  const std::size_t i = SpanAt(d);
  const float span = cumulative_[i + 1] - cumulative_[i];
  // The search steps past repeated lengths, so an empty span turns up only at the path's very end;
  // dividing by it must be avoided.
  if (span <= 0) return points_[i];
  return Vector3::LerpUnclamped(points_[i], points_[i + 1], (d - cumulative_[i]) / span);
}

Vector3 SampledPath::DirectionAt(float distance) const {
  if (points_.size() < 2) return Vector3::zero();
  const std::size_t at = SpanAt(std::clamp(distance, 0.f, length()));
  // A span of length 0 (two waypoints on one spot) takes the direction of the nearest real one.
  for (std::size_t i = at; i + 1 < points_.size(); ++i) {
    if (cumulative_[i + 1] > cumulative_[i]) return (points_[i + 1] - points_[i]).normalized();
  }
  // Nothing ahead has length, so look back; the decrement inside the test lets the unsigned index
  // reach 0 without wrapping.
  for (std::size_t i = at; i-- > 0;) {
    if (cumulative_[i + 1] > cumulative_[i]) return (points_[i + 1] - points_[i]).normalized();
  }
  return Vector3::zero();
}

// ---- SplineMover --------------------------------------------------------------------------

void SplineMover::Describe(engine::ClassBuilder<SplineMover>& c) {
  c.Method("StartMove", &SplineMover::StartMove);
  c.Method("Stop", &SplineMover::Stop);
  c.Method("Pause", &SplineMover::Pause);
  c.Method("Resume", &SplineMover::Resume);
  c.Method("Reverse", &SplineMover::Reverse);
}

void SplineMover::SetPath(SplinePath* newPath) {
  Stop();
  path = newPath;
  sampledFrom_.clear();
  // Empty samples make the next Refresh rebuild, whatever the new path's points are.
  sampled_ = SampledPath{};
  distance_ = 0;
}

bool SplineMover::Refresh() {
  const SplinePath* source = path.get();
  if (!source) return false;
  std::vector<Vector3> points = source->ControlPoints();
  if (points.empty()) return false;
  // Positions are compared by value, so a moved, added or removed waypoint triggers a rebuild,
  // while an unchanged path costs only the comparison.
  if (points != sampledFrom_ || source->curved != sampledCurved_ || source->closed != sampledClosed_ ||
      source->samplesPerSegment != sampledSamples_ || sampled_.empty()) {
    sampled_.Build(points, source->curved, source->closed, source->samplesPerSegment);
    sampledFrom_ = std::move(points);
    sampledCurved_ = source->curved;
    sampledClosed_ = source->closed;
    sampledSamples_ = source->samplesPerSegment;
    // The distance is kept in units, not as a share of the path: a mover at 8 on a path that
    // shrinks from 10 to 6 ends up at 6.
    distance_ = std::clamp(distance_, 0.f, sampled_.length());
  }
  return true;
}

void SplineMover::StartMove() {
  if (!Refresh()) {
    moving_ = false;
    return;
  }
  direction_ = reverse ? -1 : 1;
  distance_ = reverse ? sampled_.length() : 0.f;
  moving_ = true;
  paused_ = false;
  Place();
}

void SplineMover::Stop() {
  moving_ = false;
  paused_ = false;
}

void SplineMover::Pause() {
  if (moving_) paused_ = true;
}

void SplineMover::Resume() { paused_ = false; }

// Keeps the distance, so a Once run that finished at the far end travels back from there. It also
// lifts a pause.
void SplineMover::Reverse() {
  if (!Refresh()) return;
  direction_ = -direction_;
  moving_ = true;
  paused_ = false;
}

void SplineMover::Start() {
  if (moveOnStart) StartMove();
}

void SplineMover::Update() {
  if (!moving_ || paused_) return;
  if (!Refresh()) {
    moving_ = false;  // the path or all its waypoints are gone
    return;
  }
  Advance(speed * engine().time().deltaTime);
}

void SplineMover::Advance(float delta) {
  const float length = sampled_.length();
  bool ended = false;
  if (length <= 0) {
    // With no length there is nothing to travel: a Once run ends at once, while the looping kinds
    // keep running in case the waypoints move apart.
    ended = loopType == LoopType::Once;
  } else {
    switch (loopType) {
      case LoopType::Once:
        distance_ += static_cast<float>(direction_) * delta;
        // The direction belongs to the test: a reversed run starts at the full length and must not
        // end there.
        if (direction_ > 0 && distance_ >= length) {
          distance_ = length;
          ended = true;
        } else if (direction_ < 0 && distance_ <= 0) {
          distance_ = 0;
          ended = true;
        }
        break;
      case LoopType::Loop:
        // The overshoot carries across the join: at 9 of 10, a step of 3 lands on 2.
        distance_ = engine::mathf::Repeat(distance_ + static_cast<float>(direction_) * delta, length);
        break;
      case LoopType::PingPong: {
        // Unfolded, out and back is one stretch of twice the length.
        const float unfolded = direction_ > 0 ? distance_ : 2 * length - distance_;
        // With length 10, moving out from 8 by 5 gives 13, past the turn, so the mover is at 7
        // heading back. Heading back from 8 unfolds to 12, and a step of 3 gives 15, which is
        // distance 5.
        const float at = engine::mathf::Repeat(unfolded + delta, 2 * length);
        direction_ = at <= length ? 1 : -1;
        distance_ = at <= length ? at : 2 * length - at;
        break;
      }
    }
  }
  Place();
  if (ended) {
    // Cleared before the event, so a listener that calls StartMove or Reverse is not undone
    // afterwards. The object already stands at the end by then.
    moving_ = false;
    onPathEnd.Invoke();
  }
}

void SplineMover::Place() {
  transform().SetPosition(sampled_.PointAt(distance_));
  if (!orientToPath) return;
  const Vector3 heading = sampled_.DirectionAt(distance_) * static_cast<float>(direction_);
  // A path of length 0 has no heading, so the object keeps the rotation it had.
  if (heading.sqrMagnitude() > 0) transform().SetRotation(engine::Quaternion::LookRotation(heading));
}

}  // namespace spline
