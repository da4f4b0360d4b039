/*
 * Turns configuration and dependency requests into queued jobs that OnUpdate settles, while logged
 * events skip the queue and go straight to memory and file. A request returns a Task and puts a
 * copy of it in the Job. OnUpdate waits for the worker, picks the jobs whose time has come, lets
 * Complete finish their tasks and then runs the main-thread continuations. Requests may come from
 * the worker, so jobs, counters, fetch info and events share mutex_.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace analytics {

namespace {

// Rounds to the nearest millisecond: 1.2346 s gives 1235. Zero and negative times give 0, as a
// negative value has no unsigned form.
std::uint64_t Milliseconds(double seconds) {
  return seconds <= 0 ? 0 : static_cast<std::uint64_t>(std::llround(seconds * 1000.0));
}

std::string EncodeLine(const LoggedEvent& event) {
  // ordered_json keeps insertion order, where plain json would sort the keys. A repeated parameter
  // name overwrites the earlier value but keeps its first place.
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (const Parameter& parameter : event.parameters) {
    std::visit([&](const auto& value) { parameters[parameter.name] = value; }, parameter.value);
  }
  nlohmann::ordered_json line = {
      {"service", event.service}, {"event", event.name}, {"parameters", std::move(parameters)}};
  // Text from the game that is not valid UTF-8 becomes U+FFFD instead of throwing.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::Missing:
      return "Missing";
    case DependencyStatus::Disabled:
      return "Disabled";
    case DependencyStatus::UpdateRequired:
      return "UpdateRequired";
    case DependencyStatus::Other:
      return "Other";
  }
  return "Other";
}

// ---- Remote configuration --------------------------------------------------------------------

Task<bool> RemoteConfig::FetchAsync(double cacheExpirationSeconds) {
  Task<bool> task = Task<bool>::Start(sdk_.dispatcher_);
  // The due time stays empty because this may run off the main thread; OnUpdate stamps it. A
  // negative expiration becomes 0, which Complete treats as no cache.
  AnalyticsSdk::Job job{AnalyticsSdk::JobKind::Fetch, std::nullopt, std::max(0.0, cacheExpirationSeconds), {}, task};
  sdk_.Queue(std::move(job));
  return task;
}

Task<bool> RemoteConfig::FetchAndActivateAsync() {
  Task<bool> task = Task<bool>::Start(sdk_.dispatcher_);
  sdk_.Queue(AnalyticsSdk::Job{AnalyticsSdk::JobKind::Activate, std::nullopt, 0, {}, task});
  return task;
}

ConfigInfo RemoteConfig::Info() const {
  std::lock_guard lock(sdk_.mutex_);
  return sdk_.info_;
}

int RemoteConfig::activationCount() const {
  std::lock_guard lock(sdk_.mutex_);
  return sdk_.activations_;
}

int RemoteConfig::fetchCount() const {
  std::lock_guard lock(sdk_.mutex_);
  return sdk_.fetches_;
}

// ---- The service -------------------------------------------------------------------------------

AnalyticsSdk::AnalyticsSdk(engine::Engine& engine)
    : engine_(engine), dataFolder_(engine.app().persistentDataPath()) {}

// The worker stops before anything it might touch goes.
AnalyticsSdk::~AnalyticsSdk() { dispatcher_->Shutdown(); }

void AnalyticsSdk::Configure(const Behaviour& behaviour) { behaviour_ = behaviour; }

Task<DependencyStatus> AnalyticsSdk::CheckAndFixDependenciesAsync() {
  Task<DependencyStatus> task = Task<DependencyStatus>::Start(dispatcher_);
  // Stamped here on the main thread, so the wait counts from the call. Even a wait of 0 ends no
  // earlier than the next OnUpdate.
  const double due = engine_.time().realtimeSinceStartup + std::max(0.0, behaviour_.dependencyCheckSeconds);
  Queue(Job{JobKind::Check, due, 0, task, {}});
  return task;
}

void AnalyticsSdk::Queue(Job job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
}

void AnalyticsSdk::LogEvent(std::string name) { LogEvent(std::move(name), std::vector<Parameter>{}); }

void AnalyticsSdk::LogEvent(std::string name, std::string parameter, std::int64_t value) {
  LogEvent(std::move(name), std::vector<Parameter>{{std::move(parameter), value}});
}

void AnalyticsSdk::LogEvent(std::string name, std::string parameter, double value) {
  LogEvent(std::move(name), std::vector<Parameter>{{std::move(parameter), value}});
}

void AnalyticsSdk::LogEvent(std::string name, std::string parameter, std::string value) {
  LogEvent(std::move(name), std::vector<Parameter>{{std::move(parameter), std::move(value)}});
}

void AnalyticsSdk::LogEvent(std::string name, std::vector<Parameter> parameters) {
  if (!analyticsCollectionEnabled()) return;
  Record(LoggedEvent{"analytics", std::move(name), std::move(parameters)});
}

void AnalyticsSdk::CustomEvent(std::string name, std::vector<Parameter> values) {
  Record(LoggedEvent{"engine", std::move(name), std::move(values)});
}

void AnalyticsSdk::Record(LoggedEvent event) {
  const std::string line = EncodeLine(event);
  // One lock spans list and file, so both hold the events in the same order and lines from two
  // threads cannot mix.
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
  const std::filesystem::path file = eventFilePath();
  std::error_code folderError;
  std::filesystem::create_directories(dataFolder_, folderError);
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << line;
  // Flushing makes a failed write show in the stream state tested next; the event stays in events_
  // either way.
  out.flush();
  if (folderError || !out) engine::Log::Error("Analytics event not written to '" + file.string() + "'");
}

std::vector<LoggedEvent> AnalyticsSdk::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void AnalyticsSdk::Complete(Job& job, double now) {
  switch (job.kind) {
    case JobKind::Check:
      job.check.Finish(TaskStatus::Completed, behaviour_.dependencyStatus);
      return;
    case JobKind::Activate: {
      {
        std::lock_guard lock(mutex_);
        ++activations_;
      }
      job.done.Finish(TaskStatus::Completed, true);
      return;
    }
    case JobKind::Fetch: {
      // Age is taken at completion, not at the call. With an expiration of 60 and a success at
      // 100, a job ending at 159 is cached and one ending at 160 fetches. Of two such jobs due in
      // one frame, a success of the first serves the second.
      bool cached = false;
      {
        std::lock_guard lock(mutex_);
        // A young enough fetch needs no new one: the task ends well and the info stays.
        cached = lastSuccessfulFetch_ && job.cacheExpiration > 0 && now - *lastSuccessfulFetch_ < job.cacheExpiration;
      }
      if (cached) {
        job.done.Finish(TaskStatus::Completed, true);
        return;
      }
      {
        std::lock_guard lock(mutex_);
        ++fetches_;
        info_.fetchTime = Milliseconds(now);
        info_.lastFetchStatus = behaviour_.lastFetchStatus;
        info_.lastFetchFailureReason =
            behaviour_.lastFetchStatus == LastFetchStatus::Failure ? behaviour_.failureReason : FetchFailureReason::None;
        // With a throttle of 3600 s, a throttled fetch at 10 s yields 3610000.
        info_.throttledEndTime = info_.lastFetchFailureReason == FetchFailureReason::Throttled
                                     ? Milliseconds(now + behaviour_.throttleSeconds)
                                     : 0;
        if (behaviour_.lastFetchStatus == LastFetchStatus::Success) lastSuccessfulFetch_ = now;
      }
      const bool fetched =
          behaviour_.fetchOutcome == TaskStatus::Completed && behaviour_.lastFetchStatus == LastFetchStatus::Success;
      // Running is not an end: finishing with it would post the continuations yet leave the task
      // running, so it becomes Completed.
      job.done.Finish(behaviour_.fetchOutcome == TaskStatus::Running ? TaskStatus::Completed : behaviour_.fetchOutcome,
                      fetched);
      return;
    }
  }
}

void AnalyticsSdk::OnUpdate() {
  // What the worker started since the last point is in by now, so it is stamped in the same
  // frame in every run.
  dispatcher_->WaitForWorker();
  const double now = engine_.time().realtimeSinceStartup;
  std::vector<Job> due;
  {
    std::lock_guard lock(mutex_);
    std::vector<Job> waiting;
    for (Job& job : jobs_) {
      // Stamped once and kept in later frames: with fetchSeconds 0.5, a fetch first seen at 12.0
      // is due at 12.5. Check jobs already carry their time.
      if (!job.due) job.due = now + (job.kind == JobKind::Check ? 0 : std::max(0.0, behaviour_.fetchSeconds));
      (*job.due <= now + 1e-9 ? due : waiting).push_back(std::move(job));
    }
    jobs_ = std::move(waiting);
  }
  // The lock is released by now because Complete takes mutex_ itself and std::mutex is not
  // recursive. Running the main jobs afterwards lets main-thread continuations of these tasks run
  // in this same frame.
  for (Job& job : due) Complete(job, now);
  dispatcher_->RunMainJobs();
}

}  // namespace analytics
