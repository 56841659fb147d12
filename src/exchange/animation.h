// The animation writer: a movie opened with a frame period, frames added one bitmap file at a
// time (the compression chosen with the first), and closed. At most one movie is open.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/engine_state.h"
#include "kit/avi_file.h"
#include "kit/buffer.h"

namespace orv {

// Opens a movie at `path` running one frame every `period` milliseconds (rate 1000, scale
// period). A movie still open is closed first, as CloseAVI closes it. False, nothing open,
// for a null path, a period below 1 or a file that cannot be created.
bool CreateAVI(EngineState& s, const char* path, int period);

// Loads the bitmap file and adds it as the next frame. The first frame fixes the movie's size
// and asks for the compression (os::ChooseVideoCompression); a cancelled choice or a failed
// write marks the movie failed, and a failed movie takes no more frames. A frame of another
// size than the first, or one that would take the file past its size limit, is refused and the
// movie goes on. False when no movie is open or the file is not a bitmap that loads; true
// otherwise, whether or not the frame was written.
bool WriteAVI(EngineState& s, const char* bitmapPath);

// Closes the open movie, if any: a movie with frames is finished (index and counts written); a
// failed movie or one without frames is removed.
void CloseAVI(EngineState& s);

// Memory a movie reuses from frame to frame for the bitmap files and their bits, so that
// adding a frame allocates nothing once a frame of its size has arrived.
class FrameScratch {
  public:
    // At least `bytes` bytes, holding whatever the last use left there, kept until the next
    // call. Throws std::bad_alloc.
    std::uint8_t* Reserve(std::size_t bytes);

  private:
    kit::Buffer<std::uint8_t> memory_;
};

// A bitmap file as the frame bits a movie takes: rows of B, G, R bytes padded to four bytes,
// last row first, in `scratch`. A 24-bit uncompressed bottom-up BMP gives its own bits; every
// other BMP form the kit reads is converted. None when the file is not a BMP, is malformed or
// is larger than 10000 pixels a side. Throws std::bad_alloc when memory runs out.
struct FrameBitmap {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> bits;
};
std::optional<FrameBitmap> LoadFrameBitmap(const char* path, FrameScratch& scratch);

// The one open movie.
struct AviWriter {
    AviWriter(const char* path, int periodMs) : file(path), period(periodMs) {}
    kit::AviFile file;
    int period = 0;            // milliseconds a frame
    bool streamReady = false;  // the compression is chosen and the stream's format written
    int frameCounter = 0;      // the next frame's index
    bool failed = false;       // from now on every frame is refused
    FrameScratch scratch;
};

}  // namespace orv
