#pragma once

// The float functions beyond + - * / and square root that the engine and the game call. The C
// library's own give different last bits on different processors for some inputs, and one bit
// in a steering angle grows into a different city a minute later. These are computed in double
// precision with nothing but those exact operations (the project builds with -ffp-contract=off),
// so they give the same bits on every IEEE machine; the result is within one float ulp of the
// true value. Arguments beyond about a million radians stay the same everywhere but lose
// accuracy.
namespace engine::mathf {

float Sin(float radians);
float Cos(float radians);
// Both of one angle, the same bits as Sin and Cos, the angle reduced once for the two.
struct SineAndCosine {
  float sin;
  float cos;
};
SineAndCosine SinCos(float radians);
float Tan(float radians);
// NaN outside [-1, 1].
float Asin(float x);
float Acos(float x);
// The angle of (x, y) in [-pi, pi], with the signed zeros and infinities of the C library's.
float Atan2(float y, float x);
float Tanh(float x);
float Exp(float x);
// sqrt(x * x + y * y) without overflowing in between.
float Hypot(float x, float y);

}  // namespace engine::mathf
