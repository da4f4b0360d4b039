/*
 * Simulates an ad service in memory. Calls change unit and display state at once, while their
 * outcomes go through Later into pending_ and come out as events when OnUpdate finds them due. A
 * load ends in AnswerLoad, which decides between fill and failure; Show spends a ready ad and
 * fills showing_, which AdvanceShowing then moves through reward and closing by the clock. Views
 * are loaded by CreateView, and their visibility is only a flag on the unit. Loads are refused
 * until the delayed answer to InitializeSdk has set initialized_.
 */
#include "platform/ads/MediationSdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"

namespace ads {

namespace {

std::string_view PositionName(AdViewPosition position) {
  switch (position) {
    case AdViewPosition::TopLeft:
      return "TopLeft";
    case AdViewPosition::TopCenter:
      return "TopCenter";
    case AdViewPosition::TopRight:
      return "TopRight";
    case AdViewPosition::CenterLeft:
      return "CenterLeft";
    case AdViewPosition::Centered:
      return "Centered";
    case AdViewPosition::CenterRight:
      return "CenterRight";
    case AdViewPosition::BottomLeft:
      return "BottomLeft";
    case AdViewPosition::BottomCenter:
      return "BottomCenter";
    case AdViewPosition::BottomRight:
      return "BottomRight";
  }
  return "Centered";
}

bool IsView(AdFormat format) { return format == AdFormat::Banner || format == AdFormat::MRec; }

}  // namespace

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::MRec:
      return "MRec";
    case AdFormat::AppOpen:
      return "AppOpen";
  }
  return "Unknown";
}

MediationSdk::MediationSdk(engine::Engine& engine)
    : engine_(engine),
      settings_(LoadMediationSettings(engine.app().persistentDataPath() / MediationSettings::kFileName)) {}

double MediationSdk::Now() const { return engine_.time().realtimeSinceStartup; }

// The due time is fixed here, so settings changed later do not move an answer already queued. The
// sequence number keeps answers with equal due times in the order they were asked for.
void MediationSdk::Later(double delay, std::function<void()> deliver) {
  pending_.push_back(Pending{Now() + std::max(0.0, delay), nextSequence_++, std::move(deliver)});
}

void MediationSdk::SetSdkKey(std::string key) {
  Record("SetSdkKey");
  sdkKey_ = std::move(key);
}

void MediationSdk::InitializeSdk() {
  Record("InitializeSdk");
  if (initializing_ || initialized_) return;
  initializing_ = true;
  if (sdkKey_.empty()) engine::Log::Warning("Ad service: initialising without an SDK key");
  Later(settings_.initSeconds, [this] {
    initializing_ = false;
    // Set before the event is raised, so a handler can start loading at once without getting
    // NotInitialized.
    initialized_ = true;
    initializedEvent.Raise(SdkConfiguration{true});
  });
}

AdInfo MediationSdk::InfoFor(const std::string& adUnitId, AdFormat format, std::string placement) const {
  return AdInfo{adUnitId,         std::string(AdFormatName(format)), settings_.networkName, settings_.networkPlacement,
                std::move(placement), settings_.revenue};
}

// Null means a view format, whose events have another type. Rewarded comes back as its base, so
// rewardReceived has to be raised through the rewarded member itself.
FullScreenAdEvents* MediationSdk::FullScreenEventsOf(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return &interstitial;
    case AdFormat::Rewarded:
      return &rewarded;
    case AdFormat::AppOpen:
      return &appOpen;
    case AdFormat::Banner:
    case AdFormat::MRec:
      break;
  }
  return nullptr;
}

void MediationSdk::Load(AdFormat format, const std::string& adUnitId) {
  Record("Load" + std::string(AdFormatName(format)));
  if (!initialized_) {
    // No unit is recorded on this path, so the load must be asked for again once the service is
    // initialised.
    Later(0, [this, format, adUnitId] {
      ErrorInfo error{ErrorCode::NotInitialized, "the ad service is not initialised"};
      if (FullScreenAdEvents* events = FullScreenEventsOf(format)) events->loadFailed.Raise(adUnitId, error);
    });
    return;
  }
  Unit& unit = units_[adUnitId];
  unit.format = format;
  if (unit.loading) return;  // the request under way answers this one too
  // An ad the unit already holds stays ready during the new request, and a failed answer does not
  // take it away.
  unit.loading = true;
  Later(settings_.loadSeconds, [this, format, adUnitId] { AnswerLoad(format, adUnitId); });
}

void MediationSdk::AnswerLoad(AdFormat format, const std::string& adUnitId) {
  auto found = units_.find(adUnitId);
  if (found == units_.end()) return;
  Unit& unit = found->second;
  // Cleared before any event, so a loadFailed handler can call Load again and have a new request
  // queued.
  unit.loading = false;
  // Fill is spread evenly instead of drawn, so runs repeat exactly: a rate of 0.5 fails every
  // other load.
  fillCredit_ += settings_.fillRate;
  // The credit is shared by the loads of all units. At a rate of 0.25 it reaches 1 on the fourth
  // load, which fills and takes it back to 0. The tolerance absorbs rounding: ten additions of 0.1
  // stop just short of 1 and still count as a fill.
  const bool fills = fillCredit_ >= 1 - 1e-9;
  if (fills) fillCredit_ -= 1;

  if (fills) {
    unit.ready = true;
    const AdInfo info = InfoFor(adUnitId, format);
    if (FullScreenAdEvents* events = FullScreenEventsOf(format)) {
      events->loaded.Raise(adUnitId, info);
    } else {
      (format == AdFormat::Banner ? banner : mrec).loaded.Raise(adUnitId, info);
      if (unit.visible) PayView(adUnitId, format);
    }
    return;
  }
  ErrorInfo error{ErrorCode::NoFill, "no ad to show"};
  // With two codes, failures 0, 1 and 2 report the first, the second and the first again. An empty
  // list leaves NoFill and must not reach the modulo.
  if (!settings_.failureCodes.empty()) {
    error.code = settings_.failureCodes[nextFailure_ % settings_.failureCodes.size()];
    ++nextFailure_;
  }
  if (FullScreenAdEvents* events = FullScreenEventsOf(format)) {
    events->loadFailed.Raise(adUnitId, error);
  } else {
    (format == AdFormat::Banner ? banner : mrec).loadFailed.Raise(adUnitId, error);
  }
}

bool MediationSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
  auto found = units_.find(adUnitId);
  return found != units_.end() && found->second.format == format && found->second.ready;
}

void MediationSdk::FailDisplay(AdFormat format, const std::string& adUnitId, ErrorCode code, AdInfo info) {
  Later(0, [this, format, adUnitId, code, info = std::move(info)] {
    if (FullScreenAdEvents* events = FullScreenEventsOf(format)) {
      events->displayFailed.Raise(adUnitId, ErrorInfo{code, "the ad could not be shown"}, info);
    }
  });
}

void MediationSdk::Show(AdFormat format, const std::string& adUnitId, std::string placement) {
  Record("Show" + std::string(AdFormatName(format)));
  AdInfo info = InfoFor(adUnitId, format, std::move(placement));
  // Checked before readiness, so a request made during another ad gets AlreadyShowing and leaves
  // its own unit ready for later.
  if (showing_) {
    FailDisplay(format, adUnitId, ErrorCode::AlreadyShowing, std::move(info));
    return;
  }
  if (!IsReady(format, adUnitId)) {
    FailDisplay(format, adUnitId, ErrorCode::NotReady, std::move(info));
    return;
  }
  units_[adUnitId].ready = false;  // an ad is shown once
  // The ad is already spent here, so after this failure the unit needs a new load.
  if (format == AdFormat::Rewarded && settings_.rewardedShow == RewardedShow::FailToDisplay) {
    FailDisplay(format, adUnitId, settings_.displayFailureCode, std::move(info));
    return;
  }

  Showing showing{adUnitId, format, info, std::nullopt, std::nullopt};
  const double now = Now();
  if (format == AdFormat::Rewarded) {
    // With a window the countdown runs even for CloseEarly and no closing time is set, so the ad
    // stays until PressClose. Without one, Grant gets its closing time from AdvanceShowing after
    // the reward, while CloseEarly gets one now and no reward.
    if (settings_.rewardedShow == RewardedShow::Grant || interactive_) showing.rewardDue = now + settings_.rewardSeconds;
    if (settings_.rewardedShow == RewardedShow::CloseEarly && !interactive_) {
      showing.closeDue = now + settings_.closeEarlySeconds;
    }
  } else if (!interactive_) {
    showing.closeDue = now + settings_.fullScreenSeconds;
  }
  showing_ = std::move(showing);
  panel_ = AdPanel{true, format, 0, false};
  // Rounds up to whole seconds: 4.2 shows as 5. The small subtraction keeps a value a hair above 5
  // from showing as 6.
  if (showing_->rewardDue) panel_.countdown = static_cast<int>(std::ceil(settings_.rewardSeconds - 1e-9));

  Later(0, [this, format, adUnitId, info] {
    if (FullScreenAdEvents* events = FullScreenEventsOf(format)) {
      events->displayed.Raise(adUnitId, info);
      events->revenuePaid.Raise(adUnitId, info);
    }
  });
}

void MediationSdk::AdvanceShowing() {
  if (!showing_) return;
  const double now = Now();
  if (showing_->rewardDue) {
    const double left = *showing_->rewardDue - now;
    panel_.countdown = std::max(0, static_cast<int>(std::ceil(left - 1e-9)));
    if (left <= 1e-9) {
      showing_->rewardDue.reset();
      panel_.rewardGranted = true;
      panel_.countdown = 0;
      // With closeAfterRewardSeconds at 0 the check at the end of this method closes the ad in the
      // same pass. The reward is queued before that, so it is delivered ahead of the hidden event.
      if (!interactive_) showing_->closeDue = now + settings_.closeAfterRewardSeconds;
      const Reward reward{settings_.rewardLabel, settings_.rewardAmount};
      Later(0, [this, id = showing_->adUnitId, reward, info = showing_->info] {
        rewarded.rewardReceived.Raise(id, reward, info);
      });
    }
  }
  if (showing_ && showing_->closeDue && *showing_->closeDue <= now + 1e-9) Close();
}

// The showing state is cleared before the event goes out, so a hidden handler can show the next
// ad. A reward still counting down goes with showing_ and is not given.
void MediationSdk::Close() {
  if (!showing_) return;
  Showing closed = std::move(*showing_);
  showing_.reset();
  panel_ = AdPanel{};
  Later(0, [this, closed = std::move(closed)] {
    if (FullScreenAdEvents* events = FullScreenEventsOf(closed.format)) events->hidden.Raise(closed.adUnitId, closed.info);
  });
}

void MediationSdk::PressClose() {
  if (!showing_) return;
  Record("PressClose");
  Close();
}

void MediationSdk::ClickAd() {
  if (!showing_) return;
  Record("ClickAd");
  Later(0, [this, id = showing_->adUnitId, format = showing_->format, info = showing_->info] {
    if (FullScreenAdEvents* events = FullScreenEventsOf(format)) events->clicked.Raise(id, info);
  });
}

// Creating a view again hides it and moves it but keeps an ad already loaded. Before
// initialisation the view is created without a load, and a later CreateView starts one.
void MediationSdk::CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
  Record("Create" + std::string(AdFormatName(format)) + " " + std::string(PositionName(position)));
  Unit& unit = units_[adUnitId];
  unit.format = format;
  unit.created = true;
  unit.visible = false;
  unit.position = position;
  if (!initialized_) {
    Later(0, [this, format, adUnitId] {
      (format == AdFormat::Banner ? banner : mrec)
          .loadFailed.Raise(adUnitId, ErrorInfo{ErrorCode::NotInitialized, "the ad service is not initialised"});
    });
    return;
  }
  if (unit.loading || unit.ready) return;
  unit.loading = true;
  Later(settings_.loadSeconds, [this, format, adUnitId] { AnswerLoad(format, adUnitId); });
}

void MediationSdk::SetViewVisible(AdFormat format, const std::string& adUnitId, bool visible) {
  Record(std::string(visible ? "Show" : "Hide") + std::string(AdFormatName(format)));
  auto found = units_.find(adUnitId);
  if (found == units_.end() || !found->second.created || found->second.format != format) return;
  Unit& unit = found->second;
  const bool appears = visible && !unit.visible;
  unit.visible = visible;
  // Only a change from hidden to visible pays here: show, show queues one payment, while show,
  // hide, show queues two.
  if (appears && unit.ready) PayView(adUnitId, format);
}

void MediationSdk::PayView(const std::string& adUnitId, AdFormat format) {
  Later(0, [this, adUnitId, format, info = InfoFor(adUnitId, format)] {
    (format == AdFormat::Banner ? banner : mrec).revenuePaid.Raise(adUnitId, info);
  });
}

bool MediationSdk::IsViewCreated(const std::string& adUnitId) const {
  auto found = units_.find(adUnitId);
  return found != units_.end() && found->second.created;
}

bool MediationSdk::IsViewVisible(const std::string& adUnitId) const {
  auto found = units_.find(adUnitId);
  return found != units_.end() && found->second.created && found->second.visible;
}

std::optional<AdViewPosition> MediationSdk::ViewPosition(const std::string& adUnitId) const {
  auto found = units_.find(adUnitId);
  if (found == units_.end() || !found->second.created) return std::nullopt;
  return found->second.position;
}

bool MediationSdk::AnyViewVisible() const {
  return std::any_of(units_.begin(), units_.end(), [](const auto& entry) {
    return IsView(entry.second.format) && entry.second.created && entry.second.visible;
  });
}

void MediationSdk::OnUpdate() {
  // Runs before passStart is taken, so a reward or closing it queues still goes out in this frame.
  AdvanceShowing();
  // Answers queued while these run wait for the next frame.
  const double now = Now() + 1e-9;
  const std::uint64_t passStart = nextSequence_;
  std::vector<Pending> due;
  std::vector<Pending> waiting;
  for (Pending& entry : pending_) {
    (entry.due > now || entry.sequence >= passStart ? waiting : due).push_back(std::move(entry));
  }
  // Put back before delivery, since handlers append to pending_ through Later and assigning
  // afterwards would drop those answers.
  pending_ = std::move(waiting);
  // Entries with due time and sequence (2.0, 5), (1.5, 7) and (2.0, 4) run in the order 7, 4, 5.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (Pending& entry : due) entry.deliver();
}

}  // namespace ads
