// The imaging kit: our own library of pixel operations on caller-owned 8-bit pictures (codecs,
// resampling, filters, transforms, drawing, deflate). It includes no engine header.
//
// Pictures are top row first with 1, 3 or 4 bytes a pixel in R, G, B, A order (ImageView).
#pragma once

namespace orv::kit {

// Start and stop. Initialize reseeds the kit generator (random_keys.h), so the random
// operations repeat from start-up; the kit keeps no other global state.
bool Initialize();
void Exit();

}  // namespace orv::kit
