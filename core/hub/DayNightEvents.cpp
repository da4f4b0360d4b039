/*
 * Defines the two static events, which carry no arguments to subscribers.
 */
#include "core/hub/DayNightEvents.h"

engine::StaticEvent<> DayNightEvents::OnNightCome;
engine::StaticEvent<> DayNightEvents::OnDayCome;
