#include "customiser/WearableShifter.h"

namespace Vantor {

int WearableShifter::ReturnCategoryIndex(WearableCategory _category) {
  switch (_category) {
    case WearableCategory::Back:
      return WearableIndices::backIndex;
    case WearableCategory::Chest:
      return WearableIndices::chestIndex;
    case WearableCategory::Earwear:
      return WearableIndices::earwearIndex;
    case WearableCategory::Eyewear:
      return WearableIndices::eyewearIndex;
    case WearableCategory::Feet:
      return WearableIndices::feetIndex;
    case WearableCategory::Hands:
      return WearableIndices::handIndex;
    case WearableCategory::Head:
      return WearableIndices::headIndex;
    case WearableCategory::Legs:
      return WearableIndices::legIndex;
    case WearableCategory::Neck:
      return WearableIndices::neckIndex;
    case WearableCategory::Shoulders:
      return WearableIndices::shoulderIndex;
    case WearableCategory::Waist:
      return WearableIndices::waistIndex;
    case WearableCategory::Wrists:
      return WearableIndices::wristIndex;
    case WearableCategory::LeftHand:
      return WearableIndices::leftHandIndex;
    case WearableCategory::RightHand:
      return WearableIndices::rightHandIndex;
    case WearableCategory::Face:
      return WearableIndices::faceIndex;
    case WearableCategory::Adornment:
      return WearableIndices::adornmentIndex;
    case WearableCategory::Hairstyle:
      return WearableIndices::hairIndex;
    case WearableCategory::None:
      break;
  }
  return -1;
}

}  // namespace Vantor
