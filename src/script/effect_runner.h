// The effect-script runner: numbered effects with numbered values, run on an RGBA32 picture
// in place. One run at a time: Start, AddEffect, SetEffectValue, RunOnImage, Finish.
//
// No effect is available yet, so Start answers false and callers take their fall-through
// path. The numbered effects plug in behind this interface without a change to any caller.
#pragma once

#include "kit/image_view.h"

namespace orv::script {

class EffectRun {
  public:
    EffectRun() = default;
    EffectRun(const EffectRun&) = delete;
    EffectRun& operator=(const EffectRun&) = delete;
    ~EffectRun() { Finish(); }

    // True when the runner is available; only then do the other calls do anything.
    bool Start();
    // Adds effect `number` with `valueCount` values; true when it was added.
    bool AddEffect(int number, int valueCount);
    // Sets value `index` of the effect added as `effect` (0 = the first).
    void SetEffectValue(int effect, int index, int value);
    // Runs the added effects on the picture in place; false when nothing ran.
    bool RunOnImage(const kit::ImageView& rgba);
    // Ends the run; harmless when Start failed or Finish already ran.
    void Finish();

  private:
    bool started_ = false;
};

}  // namespace orv::script
