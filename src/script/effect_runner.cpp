#include "script/effect_runner.h"

namespace orv::script {

bool EffectRun::Start() {
    started_ = false;  // no numbered effect exists yet
    return started_;
}

bool EffectRun::AddEffect(int, int) { return false; }

void EffectRun::SetEffectValue(int, int, int) {}

bool EffectRun::RunOnImage(const kit::ImageView&) { return false; }

void EffectRun::Finish() { started_ = false; }

}  // namespace orv::script
