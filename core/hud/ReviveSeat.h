#pragma once

// A vehicle that takes its driver back when the player is revived in it (a boat): its drive
// source implements this beside its own base and seats the hub's driver twin again at its enter
// location, shown. The death dialog calls every such component on the player's vehicle and
// knows none of them.
class ReviveSeat {
 public:
  virtual ~ReviveSeat() = default;
  virtual void SetFakePlayer() = 0;
};
