#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// Where the game's random numbers come from: 64 uniformly random bits per call.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual std::uint64_t Next() = 0;
  // Sources that cannot be seeded, such as scripted ones, ignore it.
  virtual void Seed(std::uint64_t seed) { (void)seed; }
};

// The default source. The engine's output is fixed by the C++ standard, so a seed gives the same
// numbers with every compiler and on every machine.
class MersenneRandomSource final : public RandomSource {
 public:
  explicit MersenneRandomSource(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t Next() override { return engine_(); }
  void Seed(std::uint64_t seed) override { engine_.seed(seed); }

 private:
  std::mt19937_64 engine_;
};

// Plays back a fixed list of raw numbers, from the start again once it runs out, so a test can
// script exactly what the game rolls. An empty list yields zeros.
class SequenceRandomSource final : public RandomSource {
 public:
  explicit SequenceRandomSource(std::vector<std::uint64_t> values) : values_(std::move(values)) {}
  std::uint64_t Next() override;
  std::size_t drawCount() const { return drawCount_; }

 private:
  std::vector<std::uint64_t> values_;
  std::size_t drawCount_ = 0;
};

// The game's one random generator, shared by the whole process and safe to call from any thread.
// It starts seeded with kDefaultSeed, so a run that never seeds is still repeatable.
//
// How raw numbers become results, which scripted sources rely on:
// - Value() uses the top 24 bits: 0 gives 0.0, all ones gives exactly 1.0.
// - Range(float) blends its bounds by Value(), so those raw extremes give exactly a and b.
// - Range(int) takes raw % (b - a), skipping raw values from the top partial block that would
//   favour small results (there are fewer than b - a of them).
// - The shapes draw x, then y (then z) in [-1, 1] and retry until the point fits. A scripted
//   source that never fits gives up after a fixed number of tries and yields the zero vector
//   (InsideUnit*) or forward (OnUnitSphere), so a test cannot hang.
class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x4B6F7276696E43ull;

  // Reseeds the installed source; a scripted source ignores it.
  static void Seed(std::uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive, without drawing, when the range is
  // empty. Any int bounds work, Range(INT_MIN, INT_MAX) included.
  static int Range(int minInclusive, int maxExclusive);
  // A float between the bounds, either of which can come up. The bounds may be given either way.
  static float Range(float minInclusive, float maxInclusive);
  // In [0, 1], both ends included.
  static float Value();
  static Vector3 InsideUnitSphere();
  static Vector2 InsideUnitCircle();
  static Vector3 OnUnitSphere();

  // Installs a source and hands back the previous one; null installs a fresh default source.
  static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
};

// Installs a source for as long as it lives, then puts the previous one back untouched.
class ScopedRandomSource {
 public:
  explicit ScopedRandomSource(std::unique_ptr<RandomSource> source);
  ~ScopedRandomSource();
  ScopedRandomSource(const ScopedRandomSource&) = delete;
  ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

 private:
  std::unique_ptr<RandomSource> previous_;
};

}  // namespace engine
