#pragma once

// Game-core components that other headers refer to by handle before they are included.
class KorvinController;
class MTimer;
class PathGuider;
class CustomPlayerInput;
