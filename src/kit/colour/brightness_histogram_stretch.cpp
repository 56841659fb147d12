// The histogram stretch on luma only; its change is added to R, G and B. Alpha kept.
#include "kit/colour/colour.h"
#include "kit/colour/equalize_table.h"
#include "kit/colour/luma_shift.h"

namespace orv::kit {

bool BrightnessHistogramStretch(const ImageView& picture, double lowPercent, double highPercent) {
    if (!Usable(picture) || !Finite(lowPercent) || !Finite(highPercent)) return false;
    ShiftByLuma(picture, StretchTable(LumaHistogram(picture), lowPercent, highPercent));
    return true;
}

}  // namespace orv::kit
