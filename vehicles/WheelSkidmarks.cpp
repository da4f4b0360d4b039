#include "vehicles/WheelSkidmarks.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"

void WheelSkidmarks::Awake() {
  skidCaller = transform().root().gameObject();
  wheel_col = gameObject().GetComponent<physics::WheelCollider>();
  skidmarks = engine().FindObjectOfType<carphysics::Skidmarks>();
  if (!skidmarks) engine::Log::Info("No skidmarks object found. Skidmarks will not be drawn");
}

void WheelSkidmarks::FixedUpdate() {
  const physics::WheelCollider* wheel = wheel_col.get();
  if (!wheel) return;
  // In the air the wheel has no contact: nothing slides.
  physics::WheelHit hit;
  wheel->GetGroundHit(hit);
  Mark(hit);
}

void WheelSkidmarks::Mark(const physics::WheelHit& hit) {
  const float slip = std::fabs(hit.sidewaysSlip);
  carphysics::Skidmarks* marks = skidmarks.get();
  if (slip <= startSlipValue || !marks) {
    lastSkidmark = -1;
    return;
  }
  // A car without a body of its own leaves its marks where the wheel touches.
  engine::Vector3 velocity;
  if (const engine::GameObject* car = skidCaller.get()) {
    if (const physics::Rigidbody* body = car->GetComponent<physics::Rigidbody>()) velocity = body->velocity();
  }
  const engine::Vector3 at = hit.point + velocity * (2 * engine().time().fixedDeltaTime);
  lastSkidmark = marks->AddSkidMark(at, hit.normal, 0.5f * slip, lastSkidmark);
}
