#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// What the police radio and the mission dialogs ask of the city's job registry, which is built
// above core. The registry implements it and registers itself when it wakes.
class JobBoard {
 public:
  virtual ~JobBoard() = default;

  // How many job slots the registry lists.
  virtual int JobCount() const = 0;
  // Dispatches the job with that number, as the radio's accept button does.
  virtual void OfferJob(int job) = 0;
  // Shows the dealers again once a mission ended.
  virtual void ShowDealers() = 0;
  virtual void HideLeaveJobButton() = 0;

  // The registry of the running city, or null; missing once its component is destroyed.
  static JobBoard* Current();
  template <class Board>
  static void Register(Board& board) {
    current_ = engine::Handle<engine::Component>(&board);
  }

 private:
  static engine::Handle<engine::Component> current_;
};
