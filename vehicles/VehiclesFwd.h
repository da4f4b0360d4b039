#pragma once

// Vehicle components that the hub and others refer to by handle.
class PA_DroneCamera;
class JetCamera;
