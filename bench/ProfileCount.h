#pragma once

// Marks the part of a benchmark that callgrind counts when run with --instr-atstart=no, so
// its instruction counts leave out the set-up and warm-up. Without valgrind's headers, or not
// under valgrind, the marks do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KORVIN_PROFILE_COUNT_ON() CALLGRIND_START_INSTRUMENTATION
#define KORVIN_PROFILE_COUNT_OFF() CALLGRIND_STOP_INSTRUMENTATION
#else
#define KORVIN_PROFILE_COUNT_ON() ((void)0)
#define KORVIN_PROFILE_COUNT_OFF() ((void)0)
#endif
