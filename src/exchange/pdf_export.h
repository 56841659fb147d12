// PDF output: picture files collected one by one, then written as one document of a page
// each (plain or as a slideshow) with the fixed page settings, and the list emptied.
#pragma once

#include "engine/engine_state.h"

namespace orv {

// Empties the list of pictures. Always 1.
int PdfReset(EngineState& s);

// Adds a picture file to the list: 1 when it is a file of a picture kind the kit reads, else 0
// and nothing is added (also for a null path).
int PdfAddImage(EngineState& s, const char* path);

// Writes the listed pictures to `path` at 96 dots per inch, each framed by 20 pixels of grey
// (196, 196, 196), as a slideshow when asked (box-in transitions of 1 second, 4 seconds a
// page). When the document is written the picture files are deleted; when it is not (no
// picture, one that no longer reads, an unwritable path) no file is left at `path` and the
// pictures stay. The list is emptied either way. 1 when the document was written, else 0.
int PdfMake(EngineState& s, const char* path, bool slideshow);

}  // namespace orv
