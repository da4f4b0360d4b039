#pragma once

// Character customiser components that the game refers to by handle.
namespace Vantor {
class RuntimeSaveManager;
}
