#pragma once

#include "customiser/Wearables.h"

namespace Vantor {

// The wearables page's steps through the items of a category.
class WearableShifter {
 public:
  // The slot of a category; -1 for None or any value outside the table, never a slot.
  static int ReturnCategoryIndex(WearableCategory _category);
};

}  // namespace Vantor
