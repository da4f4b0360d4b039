#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The menu's music, on the audio source of its own object: next and previous track, stop and
// play. Stepping past the last track switches the music off.
class MyAudioManger : public engine::Component {
  KORVIN_COMPONENT(MyAudioManger, engine::Component)
  static void Describe(engine::ClassBuilder<MyAudioManger>& c);

  std::vector<std::string> myaduios;
  engine::Handle<engine::GameObject> trackon;
  engine::Handle<engine::GameObject> trackoff;
  std::int32_t count = 1;

  void Start() override;

  void nexttrack();
  void Previoustracktrack();
  void stoptrack();
  void Playtrack();

 private:
  void PlayClip(std::int32_t index);
};
