#include "jobs/PortContainer.h"

#include "core/hub/Hub.h"
#include "core/hub/KorvinController.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/CraneDealer.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"

namespace {

CraneDealer* HubCraneDealer() {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->_craneDealer.As<CraneDealer>().get() : nullptr;
}

}  // namespace

void PortContainer::Describe(engine::ClassBuilder<PortContainer>& c) { c.Method("OnJobLeft", &PortContainer::OnJobLeft); }

void PortContainer::OnEnable() { LeaveJobDialog::OnJobLeaveEvent.Add(this, &PortContainer::OnJobLeft); }

void PortContainer::OnDisable() { LeaveJobDialog::OnJobLeaveEvent.Remove(this, &PortContainer::OnJobLeft); }

void PortContainer::OnJobLeft() { engine().Destroy(gameObject()); }

void PortContainer::OnTriggerEnter(physics::Collider& other) { TouchedBy(other); }

void PortContainer::OnCollisionEnter(const physics::Collision& collision) {
  if (physics::Collider* other = collision.collider.get()) TouchedBy(*other);
}

void PortContainer::OnTriggerExit(physics::Collider& other) {
  if (IsMagnet(other)) letGo_ = false;
}

void PortContainer::OnCollisionExit(const physics::Collision& collision) {
  if (physics::Collider* other = collision.collider.get(); other && IsMagnet(*other)) letGo_ = false;
}

bool PortContainer::IsMagnet(const physics::Collider& other) { return other.gameObject().name() == kMagnetName; }

void PortContainer::TouchedBy(physics::Collider& other) {
  if (!IsMagnet(other)) return;
  // Let go by hand, it touches the magnet anew at once: the drop button would never drop.
  if (letGo_) return;
  // The zone switched a delivered container's box off: it stays where it was set down, even
  // under the magnet that just let go of it.
  const auto* box = gameObject().GetComponent<physics::BoxCollider>();
  if (box && !box->enabled()) return;
  CraneDealer* dealer = HubCraneDealer();
  // One container at a time hangs on the magnet.
  if (!dealer || dealer->isContainerConnected) return;
  physics::Rigidbody* magnet = other.attachedRigidbody();
  if (!magnet) return;
  dealer->isContainerConnected = true;
  engine::Handle<CraneDealer> kept(dealer);
  dealer->PickContainer();
  if (!kept) return;
  auto& joint = gameObject().AddComponent<physics::FixedJoint>();
  joint.SetConnectedBody(magnet);
  kept->currentpickedContainer = transform();
}

void ContainerDrop::OnTriggerEnter(physics::Collider& other) {
  engine::GameObject& entering = other.gameObject();
  if (entering.tag() != PortContainer::kContainerTag) return;
  hub::ClearIndicators();
  // It stays where it lands, and going on through the zone it is not counted again.
  if (auto* box = entering.GetComponent<physics::BoxCollider>()) box->SetEnabled(false);
  CraneDealer* dealer = HubCraneDealer();
  if (!dealer) return;
  engine::Handle<CraneDealer> kept(dealer);
  dealer->DropContainer();
  if (kept) kept->SpawnNextContainer();
}
