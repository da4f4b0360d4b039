#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// "CharacterStage": the StylizedMale model dressed by a clean manager on a lit stage, for
// looking at wearables through the window. Its "Stage" object's `WearLook` (0 default, 1 police,
// 2 summer) dresses the model in one of the stage's looks.
void RegisterCharacterStage(engine::Engine& engine);

}  // namespace scenes
