#pragma once

#include <cstdint>
#include <vector>

#include "core/hub/JobBoard.h"
#include "core/hub/SavedKeys.h"
#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

class JobDealer;

// The city's job registry: the job dealers' objects by job number, the dispatch of a job offered
// by the police radio or the map, the show and hide of the dealers as jobs start and end, and the
// two events through which the story-mission dealers show and hide themselves.
class MDealers : public engine::Component, public JobBoard {
  KORVIN_COMPONENT(MDealers, engine::Component)
  static void Describe(engine::ClassBuilder<MDealers>& c);

  // Job numbers: the index into dealers and each dealer's DealerNumber.
  enum Job : std::int32_t { Taxi = 0, Pizza = 1, Ambulance = 2, Forklift = 3, Crane = 4, Bus = 5 };
  // The preference that keeps the job last dispatched.
  static constexpr const char* kRecentJob = saved_keys::kRecentJob;

  // The registry of the running city; missing once that registry is destroyed.
  static engine::Handle<MDealers> Instance;

  using _DealersActivsion = engine::StaticEvent<>;
  using _DealersDeActivsion = engine::StaticEvent<>;
  static _DealersActivsion onDelearsActivate;
  static _DealersDeActivsion onDelearsDeActivate;

  // Indexed by job number; a slot the scene leaves empty (a job not in this city) is skipped.
  std::vector<engine::Handle<engine::GameObject>> dealers;
  engine::Handle<engine::GameObject> missioncall;
  engine::Handle<engine::GameObject> LeaveJobButton;

  // Clears the job flags an earlier scene may have left (see the source).
  void Awake() override;
  void OnDestroy() override;

  void ActiveMissionManual(int jobNumber);
  void ActivateDealers();
  void DeActivateDealers();
  void ActivateAllDealers();
  void DeActivateDealer(int jobNumber);
  void LeaveJob();
  void EnableOrDisableDealer(bool enable);
  void ShowLeaveJobButton(bool show);

  // The dealer of a job number; null for a number out of range or a slot without a dealer.
  JobDealer* DealerAt(int jobNumber) const;

  int JobCount() const override { return static_cast<int>(dealers.size()); }
  void OfferJob(int job) override { ActiveMissionManual(job); }
  void ShowDealers() override { ActivateDealers(); }
  void HideLeaveJobButton() override { ShowLeaveJobButton(false); }

 private:
  // The death dialog's give-up: the job that runs is left as through the leave-job button.
  void OnGaveUp();
};
