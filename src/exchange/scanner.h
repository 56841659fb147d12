// The scanner: whether scanning is available, choosing the source, and acquiring one page
// into the staging picture through a device-independent bitmap.
#pragma once

#include "engine/engine_state.h"

namespace orv {

// True when at least one scanner is found.
bool IsTwain();

// False when no scanner is found; otherwise opens the preferred scanner (the system setting,
// else the first found), remembers it for TwainAcquire and tells whether it opened.
bool TwainSelectSource(EngineState& s);

// Scans one page from the chosen scanner (the preferred one when none was chosen) into the
// staging picture, every pixel opaque. False, the staging picture unchanged, when no scanner
// is found or the scan is cancelled, fails or gives a page larger than the image limit.
bool TwainAcquire(EngineState& s);

}  // namespace orv
