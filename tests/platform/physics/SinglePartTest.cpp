/*
 * Checks that a shortcut for colliding one-part compounds gives exactly the results of Bullet's
 * own compound algorithm. A Scene is a small self-contained Bullet world that differs from its
 * twin by one constructor flag. The first test has each case build the same setup in two Scenes,
 * applies the same push to both before each step, steps them side by side and compares their
 * flattened State value by value. The second installs a global filter that refuses a sphere and
 * expects a body to fall through it with either algorithm. Because the comparison is exact, both
 * Scenes must get the same objects in the same order.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "platform/physics/ContactAlgorithms.h"

namespace {

// Two identical dynamics worlds, one pairing a compound of one part through the lean pair and one
// through Bullet's compound pair: every step must leave the same poses, velocities and contact
// points, bit for bit, in the same order.
class Scene {
 public:
  explicit Scene(bool lean) {
    // This flag is the single difference between two Scenes. It is applied before any object is
    // added, so no pair can have been given its algorithm earlier.
    physics::detail::RegisterContactAlgorithms(dispatcher_, lean);
    world_.setGravity(btVector3(0, -9.81f, 0));
  }
  // The objects and shapes are declared after the world and so are destroyed before it. Taking
  // them out here keeps the world's own destructor from reaching through pointers to freed
  // objects. The loop runs from the end because each removal shortens the array.
  ~Scene() {
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
      world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  btBoxShape& Box(const btVector3& half) { return Own(std::make_unique<btBoxShape>(half)); }
  // Radius 0.3 and 1.2 between the centres of the end caps, so the half height is 0.6 + 0.3 = 0.9.
  // On the ground boxes used below, whose top is at 0.5, an upright capsule rests with its centre
  // at 1.4.
  btCapsuleShape& Capsule() { return Own(std::make_unique<btCapsuleShape>(0.3f, 1.2f)); }
  btSphereShape& Sphere(float radius) { return Own(std::make_unique<btSphereShape>(radius)); }

  // A body as the physics layer builds one: its parts in a compound with a tree.
  btRigidBody& Body(float mass, const btTransform& pose, std::vector<std::pair<btTransform, btCollisionShape*>> parts,
                    bool frozenRotation = false, bool kinematic = false) {
    // Even a single part goes into a compound, since that is the case both algorithms are compared
    // on. The Scene keeps the compound and the body, and the shapes passed in must belong to the
    // same Scene.
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (auto& [local, shape] : parts) compound->addChildShape(local, shape);
    btVector3 inertia(0, 0, 0);
    // A mass of 0 means an immovable body to Bullet, and its inertia stays zero.
    if (mass > 0) compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(info);
    // An angular factor of zero stops contacts from turning the body, so a walker stays upright.
    if (frozenRotation) body->setAngularFactor(btVector3(0, 0, 0));
    if (kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A kinematic body is moved by setting its pose, so it must not be put to sleep between
      // moves.
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    // The world looks at the body's flags when it is added to choose its collision group, so they
    // have to be set before this call.
    world_.addRigidBody(body.get());
    compounds_.push_back(std::move(compound));
    bodies_.push_back(std::move(body));
    return *bodies_.back();
  }

  // The cast holds for bodies made by Body, which gives each of them a compound.
  btCompoundShape& CompoundOf(btRigidBody& body) { return *static_cast<btCompoundShape*>(body.getCollisionShape()); }

  // The shape is used directly, without a compound, so a body meeting it forms a pair of compound
  // against plain shape. A trigger still gets contact points but does not push back.
  btCollisionObject& Fixed(btCollisionShape& shape, const btTransform& pose, bool trigger = false) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setWorldTransform(pose);
    object->setFriction(0.6f);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    world_.addCollisionObject(object.get());
    fixed_.push_back(std::move(object));
    return *fixed_.back();
  }

  // With zero substeps Bullet takes the given time as one step. No left-over time is carried
  // along, so each call advances both worlds by the same 0.02 s.
  void Step() { world_.stepSimulation(0.02f, 0, 0.02f); }

  // Everything a step leaves that the game reads or the next step starts from.
  std::vector<float> State() const {
    std::vector<float> out;
    auto put = [&](const btVector3& v) { out.insert(out.end(), {v.x(), v.y(), v.z()}); };
    const btCollisionObjectArray& objects = world_.getCollisionObjectArray();
    // Objects are written as their place in the world's list, because their addresses differ
    // between the two worlds.
    auto indexOf = [&](const btCollisionObject* object) { return static_cast<float>(objects.findLinearSearch(const_cast<btCollisionObject*>(object))); };
    for (int i = 0; i < objects.size(); ++i) {
      const btTransform& pose = objects[i]->getWorldTransform();
      for (int row = 0; row < 3; ++row) put(pose.getBasis()[row]);
      put(pose.getOrigin());
      if (const btRigidBody* body = btRigidBody::upcast(objects[i])) {
        put(body->getLinearVelocity());
        put(body->getAngularVelocity());
      }
    }
    // The manifolds are written in the dispatcher's order, unsorted. The solver works through
    // contacts in that order, so a different order counts as a difference even where the points
    // agree.
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      out.insert(out.end(), {indexOf(manifold->getBody0()), indexOf(manifold->getBody1()),
                             static_cast<float>(manifold->getNumContacts())});
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        put(point.getPositionWorldOnA());
        put(point.getPositionWorldOnB());
        put(point.m_normalWorldOnB);
        // Impulse and lifetime belong to the state because Bullet keeps contact points from step
        // to step and starts the solver from earlier impulses; a difference here would surface in
        // the poses later.
        out.insert(out.end(), {point.getDistance(), point.getAppliedImpulse(), static_cast<float>(point.m_index0),
                               static_cast<float>(point.m_index1), static_cast<float>(point.getLifeTime())});
      }
    }
    return out;
  }

  int Contacts() const {
    int count = 0;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) count += dispatcher_.getManifoldByIndexInternal(m)->getNumContacts();
    return count;
  }

 private:
  template <class T>
  T& Own(std::unique_ptr<T> shape) {
    // Limits the margin to 0.04 but never raises it, so a thin box that Bullet gave a smaller
    // margin keeps it.
    shape->setMargin(std::min(shape->getMargin(), 0.04f));
    T& kept = *shape;
    shapes_.push_back(std::move(shape));
    return kept;
  }

  // Each of these is used by one declared further down, and the world uses all four, so the order
  // of declaration matters for both construction and destruction.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCompoundShape>> compounds_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> fixed_;
};

btTransform At(float x, float y, float z, const btQuaternion& turn = btQuaternion::getIdentity()) {
  return btTransform(turn, btVector3(x, y, z));
}

// The call that build returns holds references to bodies of its Scene, and in one case to the
// Scene itself, so it must not outlive it. The default of 150 steps is three seconds.
struct Case {
  std::string name;
  // Builds the scene; the returned call runs before each step (a push, a move by hand).
  std::function<std::function<void(int)>(Scene&)> build;
  int steps = 150;
};

const btTransform kIdentity = btTransform::getIdentity();

std::vector<Case> Cases() {
  return {
      {"a walker lands and stands",
       [](Scene& s) {
         s.Fixed(s.Box({20, 0.5f, 20}), kIdentity);
         s.Body(70, At(0, 1.7f, 0), {{kIdentity, &s.Capsule()}}, true);
         return [](int) {};
       }},
      {"a walker walks into a wall and along it",
       [](Scene& s) {
         s.Fixed(s.Box({20, 0.5f, 20}), kIdentity);
         s.Fixed(s.Box({0.2f, 1.5f, 5}), At(2, 2, 0, btQuaternion(btVector3(0, 1, 0), 0.3f)));
         // The resting height is 1.4, so the walker starts 5 mm into the ground and has contact
         // from the outset.
         btRigidBody& walker = s.Body(70, At(0, 1.395f, 0), {{kIdentity, &s.Capsule()}}, true);
         return [&walker](int step) {
           const btVector3 v = walker.getLinearVelocity();
           // Keeps the vertical speed, so gravity and the ground still have their say. After step
           // 60 a sideways part is added, which makes the walker slide along the wall.
           walker.setLinearVelocity(btVector3(2.5f, v.y(), step > 60 ? 1.f : 0.f));
           // Setting a velocity does not wake a sleeping Bullet body, so it is woken explicitly.
           walker.activate(true);
         };
       }},
      {"a walker walks through a trigger",
       [](Scene& s) {
         s.Fixed(s.Box({20, 0.5f, 20}), kIdentity);
         s.Fixed(s.Box({1, 1, 1}), At(3, 1.5f, 0), true);
         btRigidBody& walker = s.Body(70, At(0, 1.395f, 0), {{kIdentity, &s.Capsule()}}, true);
         return [&walker](int) {
           walker.setLinearVelocity(btVector3(3, walker.getLinearVelocity().y(), 0));
           walker.activate(true);
         };
       }},
      {"a part off the body's centre tumbles down a slope",
       [](Scene& s) {
         s.Fixed(s.Box({10, 0.5f, 10}), At(0, 0, 0, btQuaternion(btVector3(0, 0, 1), 0.35f)));
         // The part is both shifted and turned within the body, so a mistake in combining the two
         // poses would show in the contact points.
         const btTransform local(btQuaternion(btVector3(1, 1, 0).normalized(), 0.4f), btVector3(0.2f, -0.1f, 0.05f));
         s.Body(5, At(0, 2.5f, 0), {{local, &s.Box({0.4f, 0.25f, 0.3f})}});
         return [](int) {};
       }},
      {"a ball rolls off a slope's edge",
       [](Scene& s) {
         s.Fixed(s.Box({3, 0.5f, 3}), At(0, 0, 0, btQuaternion(btVector3(0, 0, 1), -0.25f)));
         s.Body(2, At(-2, 1.6f, 0.5f), {{kIdentity, &s.Sphere(0.35f)}});
         return [](int) {};
       }},
      {"two walkers bump on the ground and a crate",
       [](Scene& s) {
         s.Fixed(s.Box({20, 0.5f, 20}), kIdentity);
         // The walkers are 3 m apart and close at 3 m/s, so they touch after about 0.8 s, when 0.6
         // m is left. Here both sides of the pair are compounds. The shared drift along z takes
         // them towards the crate.
         btRigidBody& a = s.Body(70, At(-1.5f, 1.4f, 0), {{kIdentity, &s.Capsule()}}, true);
         btRigidBody& b = s.Body(70, At(1.5f, 1.4f, 0.1f), {{kIdentity, &s.Capsule()}}, true);
         s.Body(10, At(0, 1, 1.2f), {{kIdentity, &s.Box({0.4f, 0.4f, 0.4f})}});
         return [&a, &b](int) {
           a.setLinearVelocity(btVector3(1.5f, a.getLinearVelocity().y(), 0.4f));
           b.setLinearVelocity(btVector3(-1.5f, b.getLinearVelocity().y(), 0.4f));
           a.activate(true);
           b.activate(true);
         };
       }},
      {"a part moved in place mid-run",
       [](Scene& s) {
         s.Fixed(s.Box({20, 0.5f, 20}), kIdentity);
         btRigidBody& body = s.Body(8, At(0, 1.3f, 0), {{kIdentity, &s.Box({0.5f, 0.3f, 0.5f})}});
         return [&s, &body](int step) {
           if (step != 40) return;
           // By step 40 the box has fallen its 0.5 m and lies on the ground. Raising the part by
           // 0.25 m inside the body leaves the existing contacts out of date, and the body has to
           // drop again.
           s.CompoundOf(body).updateChildTransform(0, At(0.1f, 0.25f, 0, btQuaternion(btVector3(0, 1, 0), 0.5f)));
           body.activate(true);
         };
       }},
      {"a kinematic walker pushes a crate",
       [](Scene& s) {
         s.Fixed(s.Box({20, 0.5f, 20}), kIdentity);
         btRigidBody& walker = s.Body(0, At(-1, 1.4f, 0), {{kIdentity, &s.Capsule()}}, false, true);
         s.Body(10, At(0.2f, 0.95f, 0.1f), {{kIdentity, &s.Box({0.4f, 0.4f, 0.4f})}});
         return [&walker](int step) {
           btTransform pose = walker.getWorldTransform();
           // The position is worked out from the step number rather than added up, at 0.03 m a
           // step or 1.5 m/s. The front of the capsule, at -0.7, reaches the crate's face at -0.2
           // after about 17 steps.
           pose.setOrigin(btVector3(-1 + 0.03f * static_cast<float>(step), 1.4f, 0));
           walker.setWorldTransform(pose);
         };
       }},
  };
}

TEST(SinglePartTest, LeanPairLeavesWhatBulletsCompoundPairLeaves) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Scene bullets(false);
    Scene lean(true);
    auto pushBullets = c.build(bullets);
    auto pushLean = c.build(lean);
    int touched = 0;
    for (int step = 0; step < c.steps; ++step) {
      pushBullets(step);
      pushLean(step);
      bullets.Step();
      lean.Step();
      const std::vector<float> expected = bullets.State();
      const std::vector<float> got = lean.State();
      // Comes before the loop so that it never reads past the shorter list. The first difference
      // ends the test, as everything after it would only be a consequence.
      ASSERT_EQ(expected.size(), got.size()) << "step " << step;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        // Bit for bit: the same float in the same place (a NaN would fail, as it should).
        ASSERT_EQ(expected[i], got[i]) << "step " << step << ", value " << i;
      }
      // Two worlds in which nothing ever touches would agree trivially, so each case must have
      // contact in at least one step. Counting in one world is enough, since the states have just
      // been found equal.
      touched += bullets.Contacts() > 0 ? 1 : 0;
    }
    EXPECT_GT(touched, 0) << "the case never made a contact";
  }
}

// The layer's pair filter says no to a part: both pairs leave it untouched.
TEST(SinglePartTest, RefusedPartMakesNoContactEitherWay) {
  // The filter is one global for the whole process, so the old one is kept and put back at the
  // end. The checks in between are EXPECTs, which do not leave the function early; an ASSERT there
  // could leave the filter in place for later tests.
  const btShapePairCallback previous = gCompoundChildShapePairCallback;
  gCompoundChildShapePairCallback = [](const btCollisionShape* other, const btCollisionShape*) {
    return other->getShapeType() != SPHERE_SHAPE_PROXYTYPE;
  };
  for (const bool useLean : {false, true}) {
    Scene scene(useLean);
    scene.Fixed(scene.Box({20, 0.5f, 20}), kIdentity);
    scene.Fixed(scene.Sphere(0.5f), At(0, 1.2f, 0));  // refused: the walker falls through it
    btRigidBody& walker = scene.Body(70, At(0, 3, 0), {{kIdentity, &scene.Capsule()}}, true);
    for (int step = 0; step < 100; ++step) scene.Step();
    // Falling through the sphere, the walker comes to rest on the ground at 0.5 + 0.9 = 1.4.
    // Standing on the sphere it would stop at 1.2 + 0.5 + 0.9 = 2.6.
    EXPECT_NEAR(walker.getWorldTransform().getOrigin().y(), 1.4f, 0.05f) << (useLean ? "lean" : "Bullet's");
    EXPECT_NEAR(walker.getWorldTransform().getOrigin().x(), 0.f, 1e-4f);
  }
  gCompoundChildShapePairCallback = previous;
}

}  // namespace
