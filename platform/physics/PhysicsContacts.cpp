// The step's contacts handed to the objects' handlers as enters, stays and exits, gathered from
// Bullet's contact points; and the colliders behind Bullet's objects.
#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace physics {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::FromBt;
using detail::ObjectRef;

// ---- Contacts -----------------------------------------------------------------------------

ColliderEntry* PhysicsSystem::State::Resolve(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  const auto* ref = static_cast<const ObjectRef*>(object->getUserPointer());
  if (!ref) return nullptr;
  if (ref->collider) return ref->collider;
  if (ref->body) {
    const auto& children = ref->body->children;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(childIndex)];
  }
  return nullptr;
}

btCollisionObject* PhysicsSystem::State::ObjectOf(const ColliderEntry& entry) const {
  if (entry.object) return entry.object.get();
  if (entry.childIndex >= 0 && entry.owner && entry.owner->inWorld) return entry.owner->rb.get();
  return nullptr;
}

namespace {

btVector3 PointVelocity(const BodyEntry* body, const btVector3& point, bool beforeStep) {
  if (!body || !body->inWorld) return btVector3(0, 0, 0);
  if (beforeStep && !body->kinematic) {
    return body->preLinear + body->preAngular.cross(point - body->preStep.getOrigin());
  }
  return body->rb->getVelocityInLocalPoint(point - body->rb->getCenterOfMassPosition());
}

using Side = detail::ContactSide;

Side MakeSide(const ColliderEntry& entry) {
  Side side;
  side.id = entry.id;
  side.memory = entry.collider.unchecked();
  if (entry.owner) side.bodyMemory = entry.owner->body.get();
  if (Collider* collider = entry.collider.get()) {
    side.objectMemory[0] = &collider->gameObject();
    if (Rigidbody* body = side.body()) {
      if (&body->gameObject() != &collider->gameObject()) side.objectMemory[1] = &body->gameObject();
    }
  }
  return side;
}

// Whether the side's collider lives and is still in the layer's table.
bool Registered(const Side& side) {
  const Collider* collider = side.collider();
  return collider && detail::Access::Entry(*collider) != nullptr;
}

// Whether a handler on the side's objects would hear of the contact now: a side nobody listens
// to needs no collision built for it.
bool Listens(const Side& side) {
  if (!Registered(side)) return false;
  for (int which = 0; which < 2; ++which) {
    const engine::GameObject* object = side.object(which);
    if (object && object->activeInHierarchy() && !object->ComponentsWith<ContactHandler>().empty()) return true;
  }
  return false;
}

// Calls every contact handler on the side's objects while the side is still in the world. The
// object keeps its list of handlers; a handler that adds a component rebuilds it, so it is
// fetched again for every call.
template <class Call, class StillIn>
void CallHandlers(const Side& side, Call&& call, StillIn&& stillIn) {
  for (int which = 0; which < 2; ++which) {
    for (std::size_t i = 0;; ++i) {
      engine::GameObject* object = side.object(which);
      if (!object || !object->activeInHierarchy() || !stillIn()) break;
      const engine::GameObject::InterfaceList& handlers = object->ComponentsWith<ContactHandler>();
      if (i >= handlers.size()) break;
      if (!handlers[i].first->IsAlive()) continue;
      call(*static_cast<ContactHandler*>(handlers[i].second));
    }
  }
}

}  // namespace

void PhysicsSystem::State::EndContactsOf(std::uint64_t colliderId) {
  ColliderEntry* leaving = FindCollider(colliderId);
  for (auto it = contacts.begin(); it != contacts.end();) {
    if (it->first.a != colliderId && it->first.b != colliderId) {
      ++it;
      continue;
    }
    const std::uint64_t otherId = it->first.a == colliderId ? it->first.b : it->first.a;
    ColliderEntry* stays = FindCollider(otherId);
    // Only a contact whose enter went out has an exit to report.
    if (it->second.entered && stays && leaving && leaving->collider.unchecked()) {
      PendingExit exit;
      exit.stays = stays->collider;
      exit.leaves = leaving->collider.unchecked();
      exit.leavesBody = leaving->owner ? leaving->owner->body : engine::Handle<Rigidbody>();
      exit.trigger = it->second.trigger;
      pendingExits.push_back(std::move(exit));
    }
    it = contacts.erase(it);
  }
}

void PhysicsSystem::State::FlushExits() {
  if (deferDepth > 0 || pendingExits.empty()) return;
  ++deferDepth;  // exits raised by exit handlers join the end of this queue
  for (std::size_t i = 0; i < pendingExits.size(); ++i) {
    const PendingExit exit = pendingExits[i];
    Collider* stays = exit.stays.get();
    ColliderEntry* entry = stays ? FindCollider(stays->physicsId()) : nullptr;
    if (!entry || !exit.leaves) continue;
    const Side side = MakeSide(*entry);
    auto stillIn = [&] { return Registered(side); };
    if (exit.trigger) {
      CallHandlers(side, [&](ContactHandler& handler) { handler.OnTriggerExit(*exit.leaves); }, stillIn);
    } else {
      Collision collision;
      collision.collider = engine::Handle<Collider>(exit.leaves);
      collision.rigidbody = exit.leavesBody;
      CallHandlers(side, [&](ContactHandler& handler) { handler.OnCollisionExit(collision); }, stillIn);
    }
  }
  pendingExits.clear();
  --deferDepth;
}

// Every body is a Bullet compound, and a compound drops the contact points of a part as soon as
// its bounds stop overlapping the other shape's, even by a rounding error: a car held against a
// wall at zero separation loses its contact for one step now and then, and a new collision would
// begin on the next. A lone shape keeps its points until the two are further apart than the
// contact breaking threshold; a part's contact is kept for as long, without points.
bool PhysicsSystem::State::StillInReach(const PairKey& key, btVector3* where) const {
  const ColliderEntry* a = FindCollider(key.a);
  const ColliderEntry* b = FindCollider(key.b);
  if (!a || !b || a->trigger || b->trigger || !a->world || a->world != b->world) return false;
  btCollisionObject* objectA = ObjectOf(*a);
  btCollisionObject* objectB = ObjectOf(*b);
  if (!objectA || !objectB || objectA == objectB) return false;
  btBroadphaseProxy* proxyA = objectA->getBroadphaseHandle();
  btBroadphaseProxy* proxyB = objectB->getBroadphaseHandle();
  if (!proxyA || !proxyB) return false;
  // Still a pair the world would test: not filtered out, ignored or put to another layer since.
  const auto* refA = static_cast<const ObjectRef*>(objectA->getUserPointer());
  const auto* refB = static_cast<const ObjectRef*>(objectB->getUserPointer());
  if (!refA || !refB || !ShouldPair(*refA, *refB) || !ChildrenMeet(*a, *b)) return false;
  if (!a->world->dynamics.getPairCache()->findPair(proxyA, proxyB)) return false;

  // The bounds of the collider's own shape: the object's, or its part of the body's compound.
  auto partBounds = [](const ColliderEntry& entry, const btCollisionObject& object, btVector3& min, btVector3& max) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return false;
    btTransform pose = object.getWorldTransform();
    if (entry.childIndex >= 0) {
      if (!shape->isCompound()) return false;
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      if (entry.childIndex >= compound->getNumChildShapes()) return false;
      pose = pose * compound->getChildTransform(entry.childIndex);
      shape = compound->getChildShape(entry.childIndex);
    }
    shape->getAabb(pose, min, max);
    return true;
  };
  btVector3 minA, maxA, minB, maxB;
  if (!partBounds(*a, *objectA, minA, maxA) || !partBounds(*b, *objectB, minB, maxB)) return false;
  const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  minA -= reach;
  maxA += reach;
  if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) return false;
  // The middle of the overlap of the widened bounds.
  btVector3 low = minA, high = maxA;
  low.setMax(minB);
  high.setMin(maxB);
  *where = (low + high) * btScalar(0.5);
  return true;
}

namespace {
// Room made for the contacts of a step before it is gathered, from the bodies there are: a count
// creeping up to a new peak in a settled game then finds the room already made.
constexpr std::size_t kContactPairsPerBody = 8;
constexpr std::size_t kPointsPerPair = 4;  // as many as Bullet keeps for a pair

template <class T>
void ReserveAtLeast(std::vector<T>& list, std::size_t count) {
  if (list.capacity() < count) list.reserve(std::max(count, list.capacity() * 2));
}
}  // namespace

void PhysicsSystem::State::DispatchContacts() {
  const std::size_t pairs = kContactPairsPerBody * (bodies.size() + 1);
  ReserveAtLeast(found, pairs * kPointsPerPair);
  ReserveAtLeast(contacts, pairs);
  ReserveAtLeast(contactsNow, pairs);
  ReserveAtLeast(pendingExits, pairs);  // a car switched off ends all its contacts at once
  ReserveAtLeast(contactEvents, pairs);
  ReserveAtLeast(preparedContacts, pairs);
  found.clear();
  for (const auto& world : worlds) {
    btCollisionDispatcher& dispatcher = world->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      const int points = manifold->getNumContacts();
      for (int p = 0; p < points; ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        ColliderEntry* a = Resolve(manifold->getBody0(), point.m_index0);
        ColliderEntry* b = Resolve(manifold->getBody1(), point.m_index1);
        if (!a || !b || a == b) continue;
        const bool trigger = a->trigger || b->trigger;
        if (trigger && point.getDistance() > 0) continue;  // a trigger counts only what is inside it
        FoundPoint hit;
        hit.order = found.size();
        hit.trigger = trigger;
        hit.point = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
        hit.separation = point.getDistance();
        // Bullet's normal points from the second object towards the first.
        if (a->id < b->id) {
          hit.key = {a->id, b->id};
          hit.first = a;
          hit.second = b;
          hit.normalOnA = point.m_normalWorldOnB;
        } else {
          hit.key = {b->id, a->id};
          hit.first = b;
          hit.second = a;
          hit.normalOnA = -point.m_normalWorldOnB;
        }
        found.push_back(hit);
      }
    }
  }
  // By pair, each pair's points in the order Bullet gave them.
  std::sort(found.begin(), found.end(), [](const FoundPoint& x, const FoundPoint& y) {
    if (x.key.a != y.key.a) return x.key.a < y.key.a;
    if (x.key.b != y.key.b) return x.key.b < y.key.b;
    return x.order < y.order;
  });

  // The pairs found and the pairs touching before both come sorted: one walk over the two gives
  // every event in pair order and the new table of touching pairs.
  std::vector<ContactEvent>& events = contactEvents;
  events.clear();
  contactsNow.clear();
  auto before = contacts.begin();
  for (std::size_t i = 0; i < found.size() || before != contacts.end();) {
    if (i == found.size() || (before != contacts.end() && before->first < found[i].key)) {
      btVector3 nearPoint(0, 0, 0);
      if (before->second.entered && !before->second.trigger && StillInReach(before->first, &nearPoint)) {
        events.push_back({ContactEvent::Type::Stay, before->first, false, found.size(), 0, nearPoint, contactsNow.size()});
        contactsNow.push_back(*before);
      } else if (before->second.entered) {
        events.push_back({ContactEvent::Type::Exit, before->first, before->second.trigger});
      }
      ++before;
      continue;
    }
    std::size_t end = i;
    while (end < found.size() && found[end].key == found[i].key) ++end;
    const PairKey key = found[i].key;
    bool known = false;
    if (before != contacts.end() && before->first == key) {
      known = before->second.entered;
      ++before;
    }
    Touching touching;
    touching.trigger = found[i].trigger;
    touching.entered = known;
    events.push_back({known ? ContactEvent::Type::Stay : ContactEvent::Type::Enter, key, found[i].trigger, i, end - i,
                      btVector3(0, 0, 0), contactsNow.size()});
    contactsNow.emplace_back(key, touching);
    i = end;
  }
  contacts.swap(contactsNow);
  if (events.empty()) return;

  using Type = ContactEvent::Type;
  // The pair stays where the walk put it until a handler ends a contact; the table's keys are
  // unique, so the key found there names it. Null once a handler has ended it.
  auto touchingOf = [&](const ContactEvent& event) {
    const bool inPlace = event.slot < contacts.size() && contacts[event.slot].first == event.key;
    return inPlace ? &contacts[event.slot].second : FindContact(event.key);
  };
  // A pair with points names its entries (nothing has run since they were found).
  auto entriesOf = [&](const ContactEvent& event) {
    const bool withPoints = event.count > 0;
    return std::pair{withPoints ? found[event.first].first : FindCollider(event.key.a),
                     withPoints ? found[event.first].second : FindCollider(event.key.b)};
  };

  // Until a handler runs nothing else can change, and an event nobody hears only marks its pair
  // entered: most pairs (a walker on the ground) are heard by neither side, and skip taking their
  // velocities. A handler may make anything heard, so from the first event heard on every side is
  // taken before it runs.
  std::size_t heard = 0;
  for (; heard < events.size() && pendingExits.empty(); ++heard) {
    const ContactEvent& event = events[heard];
    const auto [a, b] = entriesOf(event);
    const Side sideA = a ? MakeSide(*a) : Side{};
    const Side sideB = b ? MakeSide(*b) : Side{};
    if (sideA.memory && sideB.memory && (Listens(sideA) || Listens(sideB))) break;
    if (event.type == Type::Exit) continue;
    Touching* touching = touchingOf(event);
    if (touching && Registered(sideA) && Registered(sideB)) touching->entered = true;
  }

  // Both sides of every event from there on, taken before any handler runs.
  std::vector<PreparedContact>& prepared = preparedContacts;
  ReserveAtLeast(prepared, events.size());
  prepared.assign(events.size() - heard, PreparedContact{});
  for (std::size_t e = heard; e < events.size(); ++e) {
    const auto [a, b] = entriesOf(events[e]);
    PreparedContact& pair = prepared[e - heard];
    if (a) pair.sides[0] = MakeSide(*a);
    if (b) pair.sides[1] = MakeSide(*b);
    if (a && b && events[e].type != ContactEvent::Type::Exit && !events[e].trigger) {
      const btVector3& point = events[e].count > 0 ? found[events[e].first].point : events[e].nearPoint;
      pair.relative = PointVelocity(b->owner, point, true) - PointVelocity(a->owner, point, true);
    }
  }

  for (std::size_t e = heard; e < events.size(); ++e) {
    const ContactEvent& event = events[e];
    const PreparedContact& pair = prepared[e - heard];
    if (event.type != Type::Exit) {
      Touching* touching = touchingOf(event);
      if (!touching) continue;  // ended by a handler earlier in this step
      // A collider destroyed or switched off earlier in this step starts or keeps nothing.
      const bool bothIn = Registered(pair.sides[0]) && Registered(pair.sides[1]);
      if (!bothIn) continue;
      touching->entered = true;
    }
    ++deferDepth;
    for (int s = 0; s < 2; ++s) {
      const Side& self = pair.sides[s];
      const Side& other = pair.sides[1 - s];
      if (!self.memory || !other.memory || !Listens(self)) continue;
      auto stillIn = [&] { return Registered(self); };
      if (event.trigger) {
        Collider& with = *other.memory;
        CallHandlers(
            self,
            [&](ContactHandler& handler) {
              if (event.type == Type::Enter) handler.OnTriggerEnter(with);
              if (event.type == Type::Stay) handler.OnTriggerStay(with);
              if (event.type == Type::Exit) handler.OnTriggerExit(with);
            },
            stillIn);
        continue;
      }
      // One collision reused for every event, its contact list keeping its room.
      Collision& collision = contactCollision;
      detail::PointAt(collision.collider, other.memory);
      detail::PointAt(collision.rigidbody, other.body());
      collision.relativeVelocity = engine::Vector3::zero();
      if (event.type == Type::Exit) {
        collision.contacts.clear();
      } else {
        const float sign = s == 0 ? 1.f : -1.f;
        collision.relativeVelocity = FromBt(pair.relative * sign);
        // The list keeps its points from the last event: the other side of the same pair finds
        // its two colliders there the other way round.
        collision.contacts.resize(event.count);
        Collider* const mine = self.collider();
        Collider* const theirs = other.collider();
        for (std::size_t p = 0; p < event.count; ++p) {
          const FoundPoint& hit = found[event.first + p];
          ContactPoint& contact = collision.contacts[p];
          contact.point = FromBt(hit.point);
          contact.normal = FromBt(hit.normalOnA * sign);
          contact.separation = hit.separation;
          if (mine && theirs && contact.otherCollider.lifeline() == mine->lifeline() &&
              contact.thisCollider.lifeline() == theirs->lifeline()) {
            std::swap(contact.thisCollider, contact.otherCollider);
          }
          detail::PointAt(contact.thisCollider, mine);
          detail::PointAt(contact.otherCollider, theirs);
        }
      }
      CallHandlers(
          self,
          [&](ContactHandler& handler) {
            if (event.type == Type::Enter) handler.OnCollisionEnter(collision);
            if (event.type == Type::Stay) handler.OnCollisionStay(collision);
            if (event.type == Type::Exit) handler.OnCollisionExit(collision);
          },
          stillIn);
    }
    --deferDepth;
    if (!pendingExits.empty()) FlushExits();  // most events end none
  }
  // Holds no handle past the dispatch; the lists keep their room.
  contactCollision.collider.Reset();
  contactCollision.rigidbody.Reset();
  contactCollision.contacts.clear();
  prepared.clear();
}

PhysicsSystem::State::Touching* PhysicsSystem::State::FindContact(const PairKey& key) {
  auto at = std::lower_bound(contacts.begin(), contacts.end(), key,
                             [](const auto& entry, const PairKey& k) { return entry.first < k; });
  return at != contacts.end() && at->first == key ? &at->second : nullptr;
}

}  // namespace physics
