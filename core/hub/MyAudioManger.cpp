/*
 * Steps one audio source through a list of clips, with count as the index that a step moves from.
 * Both steps load their clip through PlayClip, while Playtrack plays whatever clip the source
 * already holds.
 */
#include "core/hub/MyAudioManger.h"

#include "platform/engine/Audio.h"

void MyAudioManger::Describe(engine::ClassBuilder<MyAudioManger>& c) {
  c.Method("nexttrack", &MyAudioManger::nexttrack);
  c.Method("Previoustracktrack", &MyAudioManger::Previoustracktrack);
  c.Method("stoptrack", &MyAudioManger::stoptrack);
  c.Method("Playtrack", &MyAudioManger::Playtrack);
}

void MyAudioManger::Start() { Playtrack(); }

void MyAudioManger::PlayClip(std::int32_t index) {
  auto* source = gameObject().GetComponent<engine::AudioSource>();
  if (!source || myaduios.empty()) return;
  // The empty list has returned above, so entry 0 exists as the fallback.
  if (index < 0 || static_cast<std::size_t>(index) >= myaduios.size()) index = 0;
  source->SetClip(myaduios[static_cast<std::size_t>(index)]);
  source->Play();
}

void MyAudioManger::nexttrack() {
  SetActive(trackon, false);
  SetActive(trackoff, false);
  if (count == 0) {
    PlayClip(0);
    SetActive(trackon, true);
    count = 1;
    return;
  }
  // With 3 clips, a count of 1 goes to 2 and clip 2 plays; the next call makes it 3, past the end,
  // so the music stops and count returns to 0, from where a further call starts clip 0.
  ++count;
  if (count >= 0 && static_cast<std::size_t>(count) < myaduios.size()) {
    SetActive(trackon, true);
    PlayClip(count);
  } else {
    stoptrack();
    SetActive(trackoff, true);
    count = 0;
  }
}

void MyAudioManger::Previoustracktrack() {
  --count;
  if (count > 0) {
    PlayClip(count);
  } else {
    stoptrack();
    count = static_cast<std::int32_t>(myaduios.size()) - 1;
  }
}

void MyAudioManger::stoptrack() {
  if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->Stop();
}

void MyAudioManger::Playtrack() {
  if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->Play();
}
