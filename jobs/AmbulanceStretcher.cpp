/*
 * Plays the crew's part of the job through flags read by Update and steps timed with Invoke.
 * Loading begins when the crew comes near the back door: a fade starts, and under the black
 * DisableStretcherObjs hides the crew and calls the dealer's DriveAgain. GetOut runs the same kind
 * of fade at the hospital, after which MoveToDropTarget shows the crew and Reached reports back to
 * the dealer. WaitAt and Cancel return the flags to their starting state.
 */
#include "jobs/AmbulanceStretcher.h"

#include "jobs/AmbulanceDealer.h"
#include "jobs/AmbulanceParkingPoint.h"
#include "jobs/IAmbulance.h"
#include "jobs/JobKit.h"
#include "platform/engine/Engine.h"

// Invoke names its steps by string, and those strings are among these names, so a rename has to be
// made in both places.
void AmbulanceStretcher::Describe(engine::ClassBuilder<AmbulanceStretcher>& c) {
  c.Method("GetOut", &AmbulanceStretcher::GetOut);
  c.Method("BlendAnimation", &AmbulanceStretcher::BlendAnimation);
  c.Method("DisableStretcherObjs", &AmbulanceStretcher::DisableStretcherObjs);
  c.Method("MoveToDropTarget", &AmbulanceStretcher::MoveToDropTarget);
  c.Method("Reached", &AmbulanceStretcher::Reached);
  c.Method("DeActivateBlendImage", &AmbulanceStretcher::DeActivateBlendImage);
}

void AmbulanceStretcher::OnEnable() {
  blendAnim = false;
  SetDoor(true);
  Walk(true);
}

void AmbulanceStretcher::OnDisable() {
  Walk(false);
  if (navigation::NavMeshAgent* walker = agent.get(); walker && walker->enabled()) walker->SetIsStopped(true);
}

void AmbulanceStretcher::Update() {
  engine::Transform* to = target.get();
  navigation::NavMeshAgent* walker = agent.get();
  if (!to || !walker) return;
  if (!isEnter) {
    walker->SetDestination(to->position());
    // The distance must be below 3: at 2.9 the crew loads, at exactly 3 it walks on. blendAnim and
    // isEnter keep the loading from starting again in the next frames.
    if (engine::Vector3::Distance(transform().position(), to->position()) < kLoadDistance && !blendAnim) {
      blendAnim = true;
      BlendAnimation();
      isEnter = true;
    }
  } else if (isDrop) {
    walker->SetDestination(to->position());
  }
}

void AmbulanceStretcher::Fade(float backAfter) {
  engine::Image* image = blendImage.get();
  if (!image) return;
  // Tweens left from the last fade would pull the alpha against the new ones.
  fadeIn_.Kill();
  fadeOut_.Kill();
  image->gameObject().SetActive(true);
  fading_ = true;
  fadeIn_ = tween::Alpha(*image, 1, kFadeTime);
  fadeOut_ = tween::Alpha(*image, 0, kFadeTime).SetDelay(backAfter);
}

// In seconds from here: the image is black at 2, the crew is swapped at 2, the image is hidden at
// 2.5, and its alpha runs back to 0 from 4 to 6, unseen.
void AmbulanceStretcher::BlendAnimation() {
  Fade(kLoadFadeBack);
  Invoke("DisableStretcherObjs", kSwapDelay);
  Invoke("DeActivateBlendImage", kFadeHidden);
}

void AmbulanceStretcher::DisableStretcherObjs() {
  if (navigation::NavMeshAgent* walker = agent.get(); walker && walker->enabled()) walker->SetIsStopped(true);
  SetDoor(false);
  engine::Handle<AmbulanceDealer> dealer = ambulanceDealer;
  if (dealer) dealer->DriveAgain();
  SetEnabled(false);
  // The handle is asked again, since DriveAgain ran in between. The flag is set after that call
  // because it shows the trigger, whose OnEnable resets its state.
  if (AmbulanceDealer* kept = dealer.get()) {
    if (AmbulanceParkingPoint* trigger = kept->Trigger()) trigger->drop = true;
  }
  gameObject().SetActive(false);
}

void AmbulanceStretcher::GetOut() {
  Fade(kDropFadeBack);
  Invoke("MoveToDropTarget", kSwapDelay);
  Invoke("DeActivateBlendImage", kFadeHidden);
}

// Runs two seconds into the fade, so the jump to the door is not seen. Without a door the crew
// appears where it was last.
void AmbulanceStretcher::MoveToDropTarget() {
  AmbulanceDealer* dealer = ambulanceDealer.get();
  engine::Transform* ambulance = dealer ? dealer->currentAmbulance.get() : nullptr;
  IAmbulance* hook = jobs::ComponentOn<IAmbulance>(ambulance);
  if (engine::Transform* door = hook ? hook->passengerEnterPosition.get() : nullptr) {
    transform().SetPosition(door->position());
  }
  SetDoor(true);
  transform().SetParent(nullptr);
  gameObject().SetActive(true);
  Agent(true);
  Walk(true);
  // From now on Update steers to the walk-off target, through its second branch.
  isDrop = true;
  // The player may drive on while the crew is still walking.
  jobs::VehicleInput(ambulance, true);
  Invoke("Reached", kWalkOffTime);
}

// Reached by time, not by distance: the patient pays five seconds after stepping out, however far
// the crew has walked.
void AmbulanceStretcher::Reached() {
  SetDoor(false);
  if (AmbulanceDealer* dealer = ambulanceDealer.get()) dealer->MissionComplete();
}

void AmbulanceStretcher::DeActivateBlendImage() {
  fading_ = false;
  if (engine::Image* image = blendImage.get()) image->gameObject().SetActive(false);
}

void AmbulanceStretcher::WaitAt(const engine::Vector3& position, const engine::Vector3& lookAt) {
  // Switched off before it moves, so that neither its walk nor its agent carries it away while
  // it waits: it came back from the last drop still walking off.
  SetEnabled(false);
  Agent(false);
  isDrop = false;
  isEnter = false;
  transform().SetParent(nullptr);
  transform().SetPosition(position);
  transform().LookAt(lookAt);
  gameObject().SetActive(true);
}

void AmbulanceStretcher::Cancel() {
  CancelInvoke();
  fadeIn_.Kill();
  fadeOut_.Kill();
  // The image is touched only while this crew's own fade is showing it.
  if (fading_) {
    if (engine::Image* image = blendImage.get()) {
      image->SetAlpha(0);
      image->gameObject().SetActive(false);
    }
    fading_ = false;
  }
  SetDoor(false);
  SetEnabled(false);
  Agent(false);
  isEnter = false;
  isDrop = false;
  blendAnim = false;
}

void AmbulanceStretcher::SetDoor(bool open) {
  if (engine::Animator* door = amublance_BackDoor.get()) door->SetBool("Open", open);
}

void AmbulanceStretcher::Walk(bool on) {
  if (engine::Animator* crew = pusher_Anim.get()) crew->SetBool("Walk", on);
}

void AmbulanceStretcher::Agent(bool on) {
  navigation::NavMeshAgent* walker = agent.get();
  if (!walker) return;
  walker->SetEnabled(on);
  walker->SetIsStopped(!on);
}
