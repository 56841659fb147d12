// The imaging kit: our own library of pixel operations on caller-owned 8-bit pictures (codecs,
// resampling, filters, transforms, drawing, deflate). It includes no engine header.
//
// Pictures are top row first with 1, 3 or 4 bytes a pixel in R, G, B, A order (ImageView).
#pragma once

namespace orv::kit {

// Start and stop. The kit keeps no global state today; hosts call these once each anyway.
bool Initialize();
void Exit();

}  // namespace orv::kit
