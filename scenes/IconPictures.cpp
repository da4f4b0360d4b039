#include "scenes/IconPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Sprites.h"

namespace scenes {

namespace {

struct Point {
  float x;
  float y;
};

// Whether a point of the picture, in -1..1 with y up, is inside the shape.
using Shape = std::function<bool(Point)>;

// Samples a side of each pixel: the share inside is the pixel's alpha.
constexpr int kSamples = 4;

bool InsidePolygon(const std::vector<Point>& corners, Point at) {
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Point& a = corners[i];
    const Point& b = corners[j];
    if ((a.y > at.y) != (b.y > at.y) && at.x < (b.x - a.x) * (at.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

float Distance(Point a, Point b) { return engine::mathf::Hypot(a.x - b.x, a.y - b.y); }

bool InsideEllipse(Point centre, float radiusX, float radiusY, Point at) {
  const float dx = (at.x - centre.x) / radiusX;
  const float dy = (at.y - centre.y) / radiusY;
  return dx * dx + dy * dy <= 1;
}

bool InsideBox(float left, float bottom, float right, float top, Point at) {
  return at.x >= left && at.x <= right && at.y >= bottom && at.y <= top;
}

float DistanceToSegment(Point a, Point b, Point at) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float along = std::clamp(((at.x - a.x) * dx + (at.y - a.y) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
  return Distance(at, {a.x + along * dx, a.y + along * dy});
}

// Five points, the top one straight up.
bool StarOf(Point centre, float outer, Point at) {
  std::vector<Point> corners;
  const float inner = outer * 0.4f;
  for (int i = 0; i < 10; ++i) {
    const float angle = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
    const float radius = i % 2 == 0 ? outer : inner;
    corners.push_back({centre.x + radius * engine::mathf::Cos(angle), centre.y + radius * engine::mathf::Sin(angle)});
  }
  return InsidePolygon(corners, at);
}

bool Star(Point at) { return StarOf({0, -0.08f}, 0.98f, at); }

// A police badge: a shield, with a star cut out of a good cop's and a cross out of a bad one's.
bool Shield(Point at) {
  static const std::vector<Point> outline{{-0.78f, 0.78f}, {0, 0.96f},    {0.78f, 0.78f}, {0.74f, -0.2f},
                                          {0, -0.96f},     {-0.74f, -0.2f}};
  return InsidePolygon(outline, at);
}

bool GoodBadge(Point at) { return Shield(at) && !StarOf({0, 0.02f}, 0.5f, at); }

bool BadBadge(Point at) {
  const bool cross = std::max(std::abs(at.x), std::abs(at.y - 0.05f)) <= 0.36f &&
                     std::min(std::abs(at.x - (at.y - 0.05f)), std::abs(at.x + (at.y - 0.05f))) <= 0.15f;
  return Shield(at) && !cross;
}

// A broad head over a shaft, pointing up.
bool Arrow(Point at) {
  static const std::vector<Point> corners{{0, 0.94f},     {0.78f, 0.12f},   {0.3f, 0.12f}, {0.3f, -0.9f},
                                          {-0.3f, -0.9f}, {-0.3f, 0.12f}, {-0.78f, 0.12f}};
  return InsidePolygon(corners, at);
}

// A round head with a hole, narrowing to its point at the bottom.
bool Pin(Point at) {
  constexpr Point kHead{0, 0.3f};
  constexpr float kRadius = 0.62f;
  constexpr Point kTip{0, -0.96f};
  if (Distance(at, kHead) <= 0.25f) return false;
  if (Distance(at, kHead) <= kRadius) return true;
  // Between the two lines from the tip that touch the head.
  const float reach = Distance(kHead, kTip);
  const float slope = kRadius / std::sqrt(reach * reach - kRadius * kRadius);
  const float touching = kTip.y + (reach * reach - kRadius * kRadius) / reach;
  return at.y >= kTip.y && at.y <= touching && std::abs(at.x) <= (at.y - kTip.y) * slope;
}

// Two beamed notes.
bool Notes(Point at) {
  constexpr Point kLeftHead{-0.42f, -0.6f};
  constexpr Point kRightHead{0.5f, -0.45f};
  constexpr float kHeadX = 0.3f;
  constexpr float kHeadY = 0.22f;
  static const std::vector<Point> beam{{-0.22f, 0.5f}, {0.8f, 0.68f}, {0.8f, 0.92f}, {-0.22f, 0.74f}};
  return InsideEllipse(kLeftHead, kHeadX, kHeadY, at) || InsideEllipse(kRightHead, kHeadX, kHeadY, at) ||
         InsideBox(-0.24f, kLeftHead.y, -0.12f, 0.7f, at) || InsideBox(0.68f, kRightHead.y, 0.8f, 0.88f, at) ||
         InsidePolygon(beam, at);
}

// The notes struck through, with a clear gap around the stroke.
bool NotesOff(Point at) {
  constexpr Point kFrom{-0.8f, 0.8f};
  constexpr Point kTo{0.8f, -0.8f};
  const float away = DistanceToSegment(kFrom, kTo, at);
  return away <= 0.11f || (away >= 0.24f && Notes(at));
}

// A dot inside a ring.
bool Marker(Point at) {
  const float radius = Distance(at, {0, 0});
  return radius <= 0.52f || (radius >= 0.74f && radius <= 0.96f);
}

// A ring with four ticks pointing in and a dot in the middle.
bool Reticle(Point at) {
  const float radius = Distance(at, {0, 0});
  if (radius <= 0.12f || (radius >= 0.6f && radius <= 0.74f)) return true;
  const bool onAxis = std::abs(at.x) <= 0.06f || std::abs(at.y) <= 0.06f;
  return onAxis && radius >= 0.34f && radius <= 0.98f;
}

// Four arms with a gap round a dot, where the gun aims.
bool Crosshair(Point at) {
  const float radius = Distance(at, {0, 0});
  if (radius <= 0.14f) return true;
  const bool onAxis = std::abs(at.x) <= 0.1f || std::abs(at.y) <= 0.1f;
  return onAxis && radius >= 0.36f && std::max(std::abs(at.x), std::abs(at.y)) <= 0.96f;
}

engine::Picture Paint(const Shape& shape) {
  constexpr int kSide = kIconPictureSide;
  engine::Picture picture{kSide, kSide, std::vector<std::uint8_t>(static_cast<std::size_t>(kSide * kSide * 4), 255)};
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float u = (static_cast<float>(column) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSide;
          const float v = (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kSamples) / kSide;
          if (shape({u * 2 - 1, 1 - v * 2})) ++inside;
        }
      }
      // White everywhere, the shape in the alpha, so filtering never darkens its edges.
      const std::size_t alpha = (static_cast<std::size_t>(row) * kSide + static_cast<std::size_t>(column)) * 4 + 3;
      picture.rgba[alpha] = static_cast<std::uint8_t>((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
  }
  return picture;
}

const std::map<std::string, Shape, std::less<>>& Shapes() {
  static const std::map<std::string, Shape, std::less<>> shapes{
      {"Star", Star},         {"StarEmpty", Star},   {"StarFilled", Star},     {"IndicatorArrow", Arrow},
      {"LocationPin", Pin},   {"MusicOn", Notes},    {"MusicOff", NotesOff},   {"PlayerMarker", Marker},
      {"TargetMarker", Reticle},
      // The kinds of target an indicator is given all point the same way.
      {"GeneralIndicator", Arrow}, {"EnemyIndicator", Arrow}, {"CarIndicator", Arrow}, {"ParkingIndicator", Arrow},
      {"GoodCopMeter", GoodBadge}, {"NormalCopMeter", Shield}, {"BadCopMeter", BadBadge},
      {"CrossHair", Crosshair},
  };
  return shapes;
}

}  // namespace

bool HasIconPicture(std::string_view sprite) { return Shapes().contains(sprite); }

const engine::Picture& IconPicture(std::string_view sprite) {
  static const std::map<std::string, engine::Picture, std::less<>> pictures = [] {
    std::map<std::string, engine::Picture, std::less<>> painted;
    for (const auto& entry : Shapes()) painted.emplace(entry.first, Paint(entry.second));
    return painted;
  }();
  static const engine::Picture none;
  auto found = pictures.find(sprite);
  return found == pictures.end() ? none : found->second;
}

void RegisterIconPictures(engine::Engine& engine) {
  auto& library = engine.Service<engine::SpriteLibrary>();
  for (const auto& entry : Shapes()) library.Add(entry.first, IconPicture(entry.first));
}

}  // namespace scenes
