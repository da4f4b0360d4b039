/*
 * Two benchmark cases build the same town from shared constants, wheel corners, box spots and ray
 * origins, warm it up for fifty steps, then time one step an iteration. The first drives an engine
 * scene made of components. The second drives BareTown, whose Step gives the cars their wheel
 * forces, advances the Bullet world and then casts the rays. Both report mean car speed and height
 * after the timed loop, which shows whether the two sides simulate like motion. Sizes and damping
 * written as literals in one builder have to be changed in the other as well.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ProfileCount.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

// One fixed step of a town: 100 cars circling on wheels among 500 static boxes, and 200 ray casts
// a step. Once through the physics layer, once with the same bodies and the same work in Bullet
// alone: rays tested exactly against boxes through Bullet's broadphase, and the layer's wheel
// model (a ray a wheel, spring and damper, tyre forces capped by the friction curves) written
// out over plain Bullet bodies. The ratio of the two is the layer's own cost.
namespace {

// The town is 10 * 30 = 300 m wide and the ground is a fixed 400 m, so at most 13 cars a side (390
// m) still have ground under their whole cells.
constexpr int kCarsPerSide = 10;  // 100 cars, one in each 30 m cell
constexpr float kCell = 30.f;
constexpr int kRays = 200;
constexpr float kStep = 0.02f;
constexpr float kDrag = 0.3f;
constexpr float kMotorTorque = 200.f;
constexpr float kSteerDegrees = 15.f;
constexpr float kWheelRadius = 0.35f;
constexpr float kCarMass = 1200.f;

struct Corner {
  float x, y, z;
};
// Positive z is the front. Both builders steer the wheels with z above zero and drive those with z
// below it, so a corner at z = 0 would be neither steered nor driven.
constexpr Corner kWheelCorners[4] = {{-0.8f, 0.2f, 1.4f}, {0.8f, 0.2f, 1.4f}, {-0.8f, 0.2f, -1.4f}, {0.8f, 0.2f, -1.4f}};
// Five boxes a cell, on its edges, out of the cars' way.
constexpr Corner kBoxSpots[5] = {{-14, 1, -14}, {14, 1, -14}, {-14, 1, 14}, {14, 1, 14}, {0, 1, -14.5f}};

// Centres the grid on the origin: index 0 gives (0 - 4.5) * 30 = -135 and index 9 gives 135.
float CellCentre(int index) { return (static_cast<float>(index) - (kCarsPerSide - 1) / 2.f) * kCell; }

// The same rain of rays for both: straight down from 20 m over the whole town.
std::vector<Corner> RayOrigins() {
  std::vector<Corner> origins;
  // The fixed seed makes each call return the same origins, so the two benchmarks cast identical
  // rays.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result lies in [0, 1)
    // and never rounds up to 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  const float half = kCarsPerSide * kCell / 2;
  // A braced list is evaluated left to right, so x always takes the earlier random number and z
  // the later one. Both fall between -150 and 150.
  for (int i = 0; i < kRays; ++i) origins.push_back({(next() * 2 - 1) * half, 20, (next() * 2 - 1) * half});
  return origins;
}

std::filesystem::path BenchFolder() {
  // The process id keeps benchmarks running at the same time out of each other's folder. The
  // caller removes it.
  auto folder = std::filesystem::temp_directory_path() / ("korvin-bench-physics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// Casts the rain every fixed step, as game code would.
class RayRain final : public engine::Component {
  KORVIN_COMPONENT(RayRain, engine::Component)
  void FixedUpdate() override {
    for (const Corner& origin : origins) {
      physics::RaycastHit hit;
      // The ground's top is at y = 0, so 40 m of reach from a height of 20 m is enough to get
      // there.
      if (physics::Physics::Raycast({origin.x, origin.y, origin.z}, engine::Vector3::down(), hit, 40.f)) ++hits;
    }
  }
  std::vector<Corner> origins = RayOrigins();
  long long hits = 0;
};

void BuildTown(engine::Scene& scene) {
  engine::GameObject& ground = scene.CreateObject("Ground");
  // Half of the 1 m thickness lies above the centre, which puts the top surface at y = 0.
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<physics::BoxCollider>().SetSize({400, 1, 400});
  for (int i = 0; i < kCarsPerSide; ++i) {
    for (int j = 0; j < kCarsPerSide; ++j) {
      const float cx = CellCentre(i);
      const float cz = CellCentre(j);
      for (const Corner& spot : kBoxSpots) {
        engine::GameObject& box = scene.CreateObject("Box");
        box.transform().SetPosition({cx + spot.x, spot.y, cz + spot.z});
        box.AddComponent<physics::BoxCollider>().SetSize({1, 2, 1});
      }
      engine::GameObject& car = scene.CreateObject("Car");
      // At this height the wheel mounts start 0.4 m above the ground, within a wheel's reach, and
      // the chassis underside is at 0.2 + 0.35 - 0.25 = 0.3 m.
      car.transform().SetPosition({cx, 0.2f, cz});
      auto& body = car.AddComponent<physics::Rigidbody>();
      body.SetMass(kCarMass);
      body.SetDrag(kDrag);
      auto& chassis = car.AddComponent<physics::BoxCollider>();
      chassis.SetSize({1.8f, 0.5f, 4});
      chassis.SetCenter({0, 0.35f, 0});
      for (const Corner& corner : kWheelCorners) {
        // Parented to the car, so the corner is a position in the car's frame and the wheel moves
        // with the body.
        engine::GameObject& wheelObject = scene.CreateObject("Wheel", &car.transform());
        wheelObject.transform().SetLocalPosition({corner.x, corner.y, corner.z});
        auto& wheel = wheelObject.AddComponent<physics::WheelCollider>();
        wheel.SetRadius(kWheelRadius);
        if (corner.z < 0) wheel.SetMotorTorque(kMotorTorque);
        if (corner.z > 0) wheel.SetSteerAngle(kSteerDegrees);
      }
    }
  }
  scene.CreateObject("Rain").AddComponent<RayRain>();
}

void PhysicsLayerStep(benchmark::State& state) {
  const std::filesystem::path folder = BenchFolder();
  {
    // The inner block destroys the engine before the folder it was given is deleted.
    engine::Engine engine(engine::EngineOptions{folder});
    engine.RegisterScene("Town", BuildTown);
    engine.LoadSceneNow("Town");
    for (int i = 0; i < 50; ++i) engine.RunFrame(kStep);  // on the move
    KORVIN_PROFILE_COUNT_ON();  // only the timed steps are counted (callgrind --instr-atstart=no)
    for (auto _ : state) engine.RunFrame(kStep);
    KORVIN_PROFILE_COUNT_OFF();
    float speed = 0;
    float height = 0;
    for (physics::Rigidbody* car : engine.FindObjectsOfType<physics::Rigidbody>()) {
      speed += car->velocity().magnitude();
      height += car->transform().position().y;
    }
    state.counters["carSpeed"] = speed / (kCarsPerSide * kCarsPerSide);
    state.counters["carHeight"] = height / (kCarsPerSide * kCarsPerSide);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(PhysicsLayerStep)->Unit(benchmark::kMicrosecond);

// ---- The same in Bullet alone -------------------------------------------------------------

// The closest hit of a ray, boxes (alone or in a compound) tested exactly, as the layer does.
struct BoxRayWalk final : btBroadphaseRayCallback {
  // Fills the base class fields that Bullet's tree walk reads, so they must be set before rayTest.
  // The two ends must differ, because the direction between them is normalised.
  BoxRayWalk(const btVector3& a, const btVector3& b, const btCollisionObject* skip) : from(a), to(b), skipped(skip) {
    btVector3 direction = to - from;
    direction.normalize();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse in place of a division by zero. A ray straight down
      // has direction (0, -1, 0), so its inverses are (large, -1, large) and its signs (0, 1, 0).
      m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    // The full length of the ray, 40 for the rain. Hits shorten fraction and not this, so objects
    // behind a hit are still visited and Box turns them down.
    m_lambda_max = direction.dot(to - from);
  }
  // Moves the ray into the box's frame, where a turned box is axis-aligned, and keeps the hit only
  // if it is nearer than the best so far. A ray that starts inside the box yields a zero face and
  // counts as a miss.
  void Box(const btBoxShape& box, const btTransform& pose, const btCollisionObject* object) {
    const btTransform toLocal = pose.inverse();
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar at = fraction;
    btVector3 face(0, 0, 0);
    if (!btRayAabb(toLocal * from, toLocal * to, -half, half, at, face) || face.isZero() || at >= fraction) return;
    fraction = at;
    // btRayAabb's normal points into the box, so it is negated before being turned to world space:
    // a ray down onto the ground gives (0, 1, 0).
    normal = pose.getBasis() * -face;
    hit = object;
  }
  // Tests each object whose bounds the ray meets. Every path returns true, since a nearer hit may
  // still come. Shapes other than boxes and compounds are passed over, and the children of a
  // compound are cast unchecked, so they must all be boxes.
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == skipped) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      Box(*static_cast<const btBoxShape*>(shape), pose, object);
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        Box(*static_cast<const btBoxShape*>(compound->getChildShape(i)), pose * compound->getChildTransform(i), object);
      }
    }
    return true;
  }
  btVector3 from, to;
  // A wheel's ray names its own car here. The rain gives null, which matches no object.
  const btCollisionObject* skipped;
  // Distance to the nearest hit as a share of the whole ray. It stays 1, with hit null, when
  // nothing is struck.
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
  const btCollisionObject* hit = nullptr;
};

// A wheel of the layer's model: its place on the body, and its spin.
struct BareWheel {
  btVector3 top;  // in the body's frame
  float motorTorque = 0;
  float steerDegrees = 0;
  // Angular speed in radians a second, carried from step to step. It is the one field that changes
  // after set-up.
  float spin = 0;
};

float Grip(const physics::WheelFrictionCurve& curve, float slip) { return curve.Evaluate(slip); }

// The world and the bodies hold raw pointers to objects owned here. Each sits behind a unique_ptr,
// so its address stays put while the vectors grow. bodies and wheels run in parallel: entry c of
// both is the same car.
struct BareTown {
  BareTown() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // as the layer sets it: static boxes never move here
    // Bullet takes half extents, so these are half the sizes given in BuildTown.
    groundShape = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
    boxShape = std::make_unique<btBoxShape>(btVector3(0.5f, 1, 0.5f));
    chassisBox = std::make_unique<btBoxShape>(btVector3(0.9f, 0.25f, 2));
    chassisShape = std::make_unique<btCompoundShape>();
    chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.35f, 0)), chassisBox.get());
    AddStatic(*groundShape, btVector3(0, -0.5f, 0));
    btVector3 inertia;
    chassisShape->calculateLocalInertia(kCarMass, inertia);
    for (int i = 0; i < kCarsPerSide; ++i) {
      for (int j = 0; j < kCarsPerSide; ++j) {
        const float cx = CellCentre(i);
        const float cz = CellCentre(j);
        for (const Corner& spot : kBoxSpots) AddStatic(*boxShape, btVector3(cx + spot.x, spot.y, cz + spot.z));
        btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, chassisShape.get(), inertia);
        // There is no motion state, so the starting pose has to come from the construction info.
        info.m_startWorldTransform.setOrigin(btVector3(cx, 0.2f, cz));
        auto body = std::make_unique<btRigidBody>(info);
        // Bullet scales velocity by (1 - damping) to the power of the time step, so this form
        // turns a drag of 0.3 into decay by exp(-0.3 t): about 74% of the speed is left after a
        // second.
        body->setDamping(1.f - std::exp(-kDrag), 1.f - std::exp(-0.05f));
        // applyForce does not wake a sleeping body, so a car allowed to sleep would stop answering
        // its wheels.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        std::array<BareWheel, 4> carWheels;
        for (int w = 0; w < 4; ++w) {
          const Corner& corner = kWheelCorners[w];
          carWheels[static_cast<std::size_t>(w)].top = btVector3(corner.x, corner.y, corner.z);
          if (corner.z < 0) carWheels[static_cast<std::size_t>(w)].motorTorque = kMotorTorque;
          if (corner.z > 0) carWheels[static_cast<std::size_t>(w)].steerDegrees = kSteerDegrees;
        }
        bodies.push_back(std::move(body));
        wheels.push_back(carWheels);
      }
    }
  }
  // Takes everything out of the world while both still exist. The members are then destroyed in
  // reverse order, bodies and statics before the shapes they point to.
  ~BareTown() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
    for (auto& object : statics) world.removeCollisionObject(object.get());
  }

  // Static colliders are plain collision objects, as the layer makes them.
  void AddStatic(btCollisionShape& shape, const btVector3& at) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    // The mask leaves out the static group, so the boxes and the ground form no pairs with one
    // another.
    world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Asleep, as the layer keeps them: the world then leaves their bounds alone every step.
    object->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(object));
  }

  // Asks the broadphase directly, so collision filters play no part. Candidates come from the
  // bounds as last updated, while the exact test uses the current poses.
  BoxRayWalk Cast(const btVector3& from, const btVector3& to, const btCollisionObject* skip) {
    BoxRayWalk walk(from, to, skip);
    broadphase.rayTest(from, to, walk);
    return walk;
  }

  // The layer's wheel step: the ground under every wheel first, then each wheel's forces.
  void StepWheels(btRigidBody& rb, std::array<BareWheel, 4>& carWheels) {
    const float dt = kStep;
    const float radius = kWheelRadius;
    const float travel = 0.25f;
    // The solid disc formula: 0.5 * 20 * 0.35 * 0.35 = 1.225.
    const float inertia = 0.5f * 20.f * radius * radius;
    // BuildTown sets neither spring nor friction, so these values have to agree with the layer's
    // wheel defaults for the comparison to hold.
    const physics::SuspensionSpring spring;
    const physics::WheelFrictionCurve forwardCurve;
    const physics::WheelFrictionCurve sidewaysCurve{0.25f, 1.f, 0.7f, 0.8f, 1.f};
    const btTransform& pose = rb.getWorldTransform();
    const btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
    const float reach = travel + radius;
    struct Ground {
      const btCollisionObject* hit = nullptr;
      btScalar fraction = 1;
      btVector3 normal{0, 0, 0};
    };
    std::array<Ground, 4> grounds;
    int touching = 0;
    // A pass of its own, because the number of touching wheels must be known before the first
    // force is worked out.
    for (std::size_t w = 0; w < 4; ++w) {
      const btVector3 top = pose * carWheels[w].top;
      const BoxRayWalk walk = Cast(top, top - up * reach, &rb);
      grounds[w] = {walk.hit, walk.fraction, walk.normal};
      if (walk.hit) ++touching;
    }
    // Each touching wheel corrects only its part of the car's slip. Without this division four
    // wheels would together correct it about four times over.
    const float share = static_cast<float>(std::max(touching, 1));
    const btVector3 centreOfMass = rb.getCenterOfMassPosition();
    for (std::size_t w = 0; w < 4; ++w) {
      BareWheel& wheel = carWheels[w];
      // Comes before the ground check, so a driven wheel in the air spins up too: 200 / 1.225 *
      // 0.02 adds about 3.3 rad/s a step.
      wheel.spin += wheel.motorTorque / inertia * dt;
      const Ground* ground = &grounds[w];
      if (!ground->hit) continue;
      const btVector3 top = pose * wheel.top;
      const btVector3 point = top.lerp(top - up * reach, ground->fraction);
      const btVector3 normal = ground->normal.normalized();
      // How far the wheel's centre hangs below its mount. With the mount 0.4 m above flat ground
      // the fraction is 0.667, giving 0.4 - 0.35 = 0.05. It goes negative when the ground is
      // nearer than the radius, and the spring uses that raw value to push harder, while extension
      // stops at zero.
      const float reached = std::min(ground->fraction * reach - radius, travel);
      const float extension = std::max(reached, 0.f);
      const btVector3 centre = top - up * extension;
      const auto* pushed = btRigidBody::upcast(ground->hit);
      // Only a body with finite mass takes the reaction. For plain collision objects upcast gives
      // null, and the ground then counts as immovable.
      btRigidBody* other = pushed && pushed->getInvMass() > 0 ? const_cast<btRigidBody*>(pushed) : nullptr;
      btVector3 relative = rb.getVelocityInLocalPoint(point - centreOfMass);
      if (other) relative -= other->getVelocityInLocalPoint(point - other->getCenterOfMassPosition());
      const float rest = travel * (1.f - spring.targetPosition);
      const float closing = -relative.dot(up);
      // The spring pushes while the wheel is above its rest point, and the damper adds load as the
      // body sinks. The floor at zero keeps the suspension from pulling the car down.
      const float load = std::max(0.f, spring.spring * (rest - reached) + spring.damper * closing);
      const btVector3 ahead = pose.getBasis() * btVector3(0, 0, 1);
      btVector3 forward = wheel.steerDegrees == 0 ? ahead : ahead.rotate(up, wheel.steerDegrees * SIMD_RADS_PER_DEG);
      // Removes the part along the normal, so the tyre force lies in the contact plane. If almost
      // nothing is left, the check below leaves only the suspension load.
      forward -= normal * forward.dot(normal);
      btVector3 sideways(0, 0, 0);
      float longitudinal = 0;
      float lateral = 0;
      if (forward.length2() > 1e-8f) {
        forward.normalize();
        sideways = normal.cross(forward);
        const float rolling = relative.dot(forward);
        const float sliding = relative.dot(sideways);
        // The floor of 1 m/s keeps the slip ratio finite for a car that is standing still.
        const float groundSpeed = std::max(std::fabs(rolling), 1.f);
        // Speed gained at the contact point for each unit of impulse, summed over both bodies,
        // since both yield to the push.
        const float giveAlong = rb.computeImpulseDenominator(point, forward) +
                                (other ? other->computeImpulseDenominator(point, forward) : 0.f);
        const float giveAcross = rb.computeImpulseDenominator(point, sideways) +
                                 (other ? other->computeImpulseDenominator(point, sideways) : 0.f);
        const float slipSpeed = wheel.spin * radius - rolling;
        const float grip = Grip(forwardCurve, slipSpeed / groundSpeed) * load;
        // The force that would bring tyre and ground to the same speed within one step, held to
        // what the friction curve allows. The wheel's own give is radius * radius / inertia = 0.1,
        // far above that of a 1200 kg car, so most of the correction goes into spin.
        longitudinal = std::clamp(slipSpeed / (dt * (radius * radius / inertia + giveAlong * share)), -grip, grip);
        wheel.spin -= longitudinal * radius / inertia * dt;
        const float hold = Grip(sidewaysCurve, sliding / groundSpeed) * load;
        // Sideways there is no spin to absorb the slip, so the force aims to stop the slide within
        // the step, up to the curve's limit.
        lateral = std::clamp(-sliding / (dt * giveAcross * share), -hold, hold);
      }
      const btVector3 force = up * load + forward * longitudinal + sideways * lateral;
      // Bullet wants the arm from the centre of mass. The force acts at the wheel's centre, while
      // the reaction on the other body acts at the contact point.
      rb.applyForce(force, centre - centreOfMass);
      if (other) {
        other->applyForce(-force, point - other->getCenterOfMassPosition());
        // Wakes the body, since a force alone would leave it asleep.
        other->activate(true);
      }
      wheel.spin = std::clamp(wheel.spin, -600.f, 600.f);
    }
  }

  void Step() {
    for (std::size_t c = 0; c < bodies.size(); ++c) StepWheels(*bodies[c], wheels[c]);
    // Zero substeps makes Bullet take a single step of exactly kStep. The wheel forces must be
    // applied beforehand, because they only accumulate until this call uses and clears them.
    world.stepSimulation(kStep, 0, kStep);
    for (const Corner& origin : origins) {
      const btVector3 from(origin.x, origin.y, origin.z);
      if (Cast(from, from - btVector3(0, 40, 0), nullptr).hit) ++hits;
    }
  }

  // The order matters: the world keeps pointers to the four members above it, so it must be built
  // after them and destroyed before them.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::unique_ptr<btBoxShape> groundShape;
  std::unique_ptr<btBoxShape> boxShape;
  std::unique_ptr<btBoxShape> chassisBox;
  std::unique_ptr<btCompoundShape> chassisShape;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::array<BareWheel, 4>> wheels;
  std::vector<Corner> origins = RayOrigins();
  long long hits = 0;
};

void BareBulletStep(benchmark::State& state) {
  BareTown town;
  // The library may call this function several times with growing iteration counts. Each call
  // builds a new town, so each needs its own warm-up.
  for (int i = 0; i < 50; ++i) town.Step();
  KORVIN_PROFILE_COUNT_ON();
  for (auto _ : state) town.Step();
  KORVIN_PROFILE_COUNT_OFF();
  float speed = 0;
  float height = 0;
  for (const auto& body : town.bodies) {
    speed += body->getLinearVelocity().length();
    height += body->getWorldTransform().getOrigin().y();
  }
  state.counters["carSpeed"] = speed / static_cast<float>(town.bodies.size());
  state.counters["carHeight"] = height / static_cast<float>(town.bodies.size());
}
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace
