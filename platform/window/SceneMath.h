#pragma once

#include <array>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/PortableMath.h"

// The few 4x4 matrices the world drawing needs, column-major as GL takes them.
namespace window::scene {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

  // Translation * rotation * scale, the way a transform places its children.
  static Mat4 Trs(const engine::Vector3& p, const engine::Quaternion& q, const engine::Vector3& s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
    r.at(0, 0) = (1 - 2 * (y * y + z * z)) * s.x;
    r.at(1, 0) = 2 * (x * y + z * w) * s.x;
    r.at(2, 0) = 2 * (x * z - y * w) * s.x;
    r.at(0, 1) = 2 * (x * y - z * w) * s.y;
    r.at(1, 1) = (1 - 2 * (x * x + z * z)) * s.y;
    r.at(2, 1) = 2 * (y * z + x * w) * s.y;
    r.at(0, 2) = 2 * (x * z + y * w) * s.z;
    r.at(1, 2) = 2 * (y * z - x * w) * s.z;
    r.at(2, 2) = (1 - 2 * (x * x + y * y)) * s.z;
    r.at(0, 3) = p.x;
    r.at(1, 3) = p.y;
    r.at(2, 3) = p.z;
    return r;
  }

  // The inverse of a rotation and translation: world to the camera's own axes.
  static Mat4 View(const engine::Vector3& eye, const engine::Quaternion& rotation) {
    const Mat4 pose = Trs(eye, rotation, engine::Vector3::one());
    Mat4 v;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) v.at(row, column) = pose.at(column, row);
    }
    for (int row = 0; row < 3; ++row) {
      v.at(row, 3) = -(v.at(row, 0) * eye.x + v.at(row, 1) * eye.y + v.at(row, 2) * eye.z);
    }
    return v;
  }

  // Left-handed: the camera looks along +z, which maps near to -1 and far to +1.
  static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.f / engine::mathf::Tan(verticalFovDegrees * 0.5f * engine::mathf::Deg2Rad);
    Mat4 p;
    p.m.fill(0);
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    p.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    p.at(3, 2) = 1;
    return p;
  }

  static Mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
    Mat4 p;
    p.at(0, 0) = 1.f / (halfHeight * aspect);
    p.at(1, 1) = 1.f / halfHeight;
    p.at(2, 2) = 2.f / (farPlane - nearPlane);
    p.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return p;
  }

  engine::Vector3 Point(const engine::Vector3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3),
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3),
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3)};
  }

  // The determinant of the upper 3x3: zero for a flattened object, negative for a mirrored one.
  float Determinant3() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(2, 1) * at(1, 2)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(2, 0) * at(1, 2)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(2, 0) * at(1, 1));
  }

  // The longest of the three axes, for bounding spheres.
  float MaxAxisLength() const {
    float longest = 0;
    for (int column = 0; column < 3; ++column) {
      const float length = std::sqrt(at(0, column) * at(0, column) + at(1, column) * at(1, column) +
                                     at(2, column) * at(2, column));
      longest = std::fmax(longest, length);
    }
    return longest;
  }
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
      r.at(row, column) = sum;
    }
  }
  return r;
}

}  // namespace window::scene
