// Equalisation of brightness only: the luma Y of every pixel is equalised as a channel would
// be, and its change Y' - Y is added to R, G and B (a YCbCr equalisation with Cb and Cr
// kept), so colours keep their hue while the tones spread. Alpha kept.
#include "kit/colour/colour.h"
#include "kit/colour/equalize_table.h"
#include "kit/colour/luma_shift.h"

namespace orv::kit {

bool BrightnessHistogramEqualize(const ImageView& picture, int lo, int hi) {
    if (!Usable(picture)) return false;
    ShiftByLuma(picture, EqualizeTable(LumaHistogram(picture), lo, hi));
    return true;
}

}  // namespace orv::kit
