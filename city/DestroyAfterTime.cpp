/*
 * Each time it is enabled, orders its whole object destroyed after delay seconds.
 */
#include "city/DestroyAfterTime.h"

#include "platform/engine/Engine.h"

void DestroyAfterTime::OnEnable() { engine().Destroy(gameObject(), delay); }
