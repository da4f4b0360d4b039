#pragma once

// Job and mission components that the hub and others refer to by handle.
class TaxiDealer;
class AmbulanceDealer;
class PizzaDealer;
class CraneDealer;
class OKMission;
class CSMission;
class MDealers;
