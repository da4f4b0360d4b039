#include "platform/engine/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace engine {

namespace {

// Enough that a real generator never gets there (the worst shape fits about half the time), few
// enough that a scripted source that never fits fails fast.
constexpr int kMaxTries = 64;

struct SharedGenerator {
  std::mutex mutex;
  std::unique_ptr<RandomSource> source =
      std::make_unique<MersenneRandomSource>(Random::kDefaultSeed);
};

SharedGenerator& Shared() {
  static SharedGenerator shared;
  return shared;
}

// The mappings below take the source explicitly so that a shape's draws happen under one lock.

float ValueFrom(RandomSource& source) {
  constexpr float kLargest24Bit = 16777215.0f;  // 2^24 - 1: every step is an exact float
  return static_cast<float>(source.Next() >> 40) / kLargest24Bit;
}

float RangeFrom(RandomSource& source, float a, float b) {
  const float t = ValueFrom(source);
  // This blend hits both bounds exactly and cannot overflow, unlike a + (b - a) * t; the clamp
  // catches rounding just past a bound.
  const float blended = a * (1.0f - t) + b * t;
  return std::clamp(blended, std::min(a, b), std::max(a, b));
}

int RangeFrom(RandomSource& source, int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // At most 2^32 - 1, computed in 64 bits so extreme bounds cannot overflow.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                        static_cast<std::int64_t>(minInclusive));
  constexpr std::uint64_t kRawMax = std::numeric_limits<std::uint64_t>::max();
  // 2^64 mod span: the raw values above the last whole block of span values.
  const std::uint64_t partialBlock = (kRawMax % span + 1) % span;
  const std::uint64_t acceptLimit = kRawMax - partialBlock;  // inclusive
  std::uint64_t raw = source.Next();
  for (int tries = 1; raw > acceptLimit && tries < kMaxTries; ++tries) raw = source.Next();
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(raw % span));
}

}  // namespace

std::uint64_t SequenceRandomSource::Next() {
  if (values_.empty()) return 0;
  const std::uint64_t value = values_[drawCount_ % values_.size()];
  ++drawCount_;
  return value;
}

void Random::Seed(std::uint64_t seed) {
  SharedGenerator& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  shared.source->Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  SharedGenerator& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  return RangeFrom(*shared.source, minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
  SharedGenerator& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  return RangeFrom(*shared.source, minInclusive, maxInclusive);
}

float Random::Value() {
  SharedGenerator& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  return ValueFrom(*shared.source);
}

// Rejection sampling uses only exact-rounded arithmetic, so points match across machines where
// sin and cos from different maths libraries might not.
Vector3 Random::InsideUnitSphere() {
  SharedGenerator& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  for (int tries = 0; tries < kMaxTries; ++tries) {
    const float x = RangeFrom(*shared.source, -1.0f, 1.0f);
    const float y = RangeFrom(*shared.source, -1.0f, 1.0f);
    const float z = RangeFrom(*shared.source, -1.0f, 1.0f);
    const Vector3 point{x, y, z};
    if (point.sqrMagnitude() <= 1.0f) return point;
  }
  return Vector3::zero();
}

Vector2 Random::InsideUnitCircle() {
  SharedGenerator& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  for (int tries = 0; tries < kMaxTries; ++tries) {
    const float x = RangeFrom(*shared.source, -1.0f, 1.0f);
    const float y = RangeFrom(*shared.source, -1.0f, 1.0f);
    const Vector2 point{x, y};
    if (point.sqrMagnitude() <= 1.0f) return point;
  }
  return Vector2::zero();
}

Vector3 Random::OnUnitSphere() {
  SharedGenerator& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  for (int tries = 0; tries < kMaxTries; ++tries) {
    const float x = RangeFrom(*shared.source, -1.0f, 1.0f);
    const float y = RangeFrom(*shared.source, -1.0f, 1.0f);
    const float z = RangeFrom(*shared.source, -1.0f, 1.0f);
    const Vector3 point{x, y, z};
    const float sqrLength = point.sqrMagnitude();
    // Points near the centre have no reliable direction.
    if (sqrLength <= 1.0f && sqrLength > 1e-4f) return point / std::sqrt(sqrLength);
  }
  return Vector3::forward();
}

std::unique_ptr<RandomSource> Random::SetSource(std::unique_ptr<RandomSource> source) {
  if (!source) source = std::make_unique<MersenneRandomSource>(kDefaultSeed);
  SharedGenerator& shared = Shared();
  const std::lock_guard lock(shared.mutex);
  std::swap(shared.source, source);
  return source;
}

ScopedRandomSource::ScopedRandomSource(std::unique_ptr<RandomSource> source)
    : previous_(Random::SetSource(std::move(source))) {}

ScopedRandomSource::~ScopedRandomSource() { Random::SetSource(std::move(previous_)); }

}  // namespace engine
