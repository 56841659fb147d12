// The effect-script runner: numbered effects with numbered values run on a picture, and
// script files that draw a picture of their own. Internal to the library.
//
// One run is one EffectRun between Start and Finish; it holds the script being built or
// loaded and nothing survives Finish (the destructor finishes too). The calls, in the order a
// caller makes them:
//
//   Start                     the runner is ready (always, here); every other call does
//                             nothing and answers false until it has been called
//   AddEffect(n, 1)           effect n joins the script (the first added is effect 0)
//   SetEffectValue(i, k, v)   value k (0..23) of effect i; out of range: nothing
//   RunOnImage(picture)       the script's effects in order on a B, G, R, A picture in place
//   LoadScriptFromFile(path)  the script of a file replaces the one being built
//   InitBuffers()             readies the loaded script to draw
//   ReadScriptHeaderFromFile  the file's first 100 bytes
//   ExecuteScript(canvas)     the loaded script draws its picture: background, then effects
//   Finish                    the run ends
//
// Pictures are 4 bytes a pixel. Effects keep to their kind (effect_table.h): filters keep
// alpha, generators paint over (or replace), distortions move all four bytes alike.
#pragma once

#include <cstdint>

#include "kit/image_view.h"
#include "script/script.h"

namespace orv::script {

class EffectRun {
  public:
    EffectRun() = default;
    EffectRun(const EffectRun&) = delete;
    EffectRun& operator=(const EffectRun&) = delete;
    ~EffectRun() { Finish(); }

    bool Start();
    // Adds effect `number` with value 0 (enabled) set to `enabled`; false for an effect the
    // runner does not know, a script that already holds 64 effects, or before Start.
    bool AddEffect(int number, int enabled);
    void SetEffectValue(int effect, int index, int value);
    // False, picture untouched, before Start, with no effect, or for a picture that is
    // empty or not 4 bytes a pixel.
    bool RunOnImage(const kit::ImageView& picture);

    // False, the script being built kept, when the file cannot be read or is refused.
    bool LoadScriptFromFile(const char* path);
    void InitBuffers();
    // Copies the file's first 100 bytes into `header`; false, header all zero, when the file
    // cannot be read or is shorter (or before Start).
    bool ReadScriptHeaderFromFile(const char* path, ScriptHeader& header);
    // False, canvas untouched, unless a script was loaded and InitBuffers followed, and the
    // canvas is 4 bytes a pixel of exactly the loaded script's size.
    bool ExecuteScript(const kit::ImageView& canvas);

    void Finish();

    // The script as it stands (for tests and tools).
    const Script& script() const noexcept { return script_; }

  private:
    bool started_ = false;
    bool loaded_ = false;  // script_ came from a file
    bool ready_ = false;   // InitBuffers ran after the load
    Script script_;
};

// Runs the effects of a list in order on a B, G, R, A picture: a disabled one (value 0 not 1)
// or one at opacity 0 is skipped, one below 100 % opacity is mixed with the picture it
// started from. False when the picture is not 4 bytes a pixel or an effect refused it.
bool RunEffects(const std::vector<ScriptEffect>& effects, const kit::ImageView& picture);

}  // namespace orv::script
