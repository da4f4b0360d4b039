#pragma once

// City components that the hub and others refer to by handle.
class PropSpawner;
