/*
 * Remaps from a copy, since writing in place would overwrite pixels that later samples still need.
 */
#include "script/effects/distort.h"

namespace orv::script {

bool Distort(const kit::ImageView& picture, const kit::RowMapping& mapping, kit::Sampling sampling,
             kit::EdgeMode edge) {
    const PictureCopy source(picture);
    return kit::Remap(source.view, picture, mapping, static_cast<int>(sampling), edge, 0);
}

}  // namespace orv::script
