#pragma once

#include <string_view>

namespace engine {
class Engine;
struct Picture;
}  // namespace engine

// Stand-in pictures for the game's icon sprites until it has drawn ones: each is made in code from
// its sprite's name, white on clear with soft edges, so that the image's colour tints it (the
// wanted stars turn blue, the indicator arrow orange). Backgrounds, bars and buttons have none
// and stay flat rectangles.
namespace scenes {

// The side of every icon picture, in pixels.
inline constexpr int kIconPictureSide = 64;

// True for the sprite names that get a picture: "Star", "StarEmpty", "StarFilled",
// "IndicatorArrow" and the indicator kinds the hub gives ("GeneralIndicator", "EnemyIndicator",
// "CarIndicator", "ParkingIndicator"; all pointing up, the angle the screen indicator measures
// from), "LocationPin", "MusicOn", "MusicOff", "PlayerMarker", "TargetMarker", the guns'
// "CrossHair" and the cop meter's badges ("GoodCopMeter", "NormalCopMeter", "BadCopMeter").
bool HasIconPicture(std::string_view sprite);
// The sprite's picture, made once for the whole process; empty (0x0) for any other name.
const engine::Picture& IconPicture(std::string_view sprite);
// Puts every icon picture into the run's sprite library.
void RegisterIconPictures(engine::Engine& engine);

}  // namespace scenes
