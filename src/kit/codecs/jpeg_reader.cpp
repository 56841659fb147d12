// JPEG reader: baseline, extended and progressive files, grey (one component), colour (YCbCr
// or RGB, three components) and CMYK/YCCK (four components; inverted, as Adobe writes them,
// when the file carries Adobe's marker). Arithmetic coding and lossless JPEG are libjpeg-turbo's
// to accept or refuse. Also the JFIF density. Decoding is libjpeg-turbo's.
//
// A truncated file is refused (the library would pad it with grey and warn). A progressive file
// with absurdly many scans is refused, as those are the JPEG decompression bombs. libjpeg
// reports errors by longjmp; only Decompress sets the jump point, and it holds nothing that
// needs a destructor.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>

#include "kit/byte_reader.h"
#include "kit/codecs/codecs.h"

namespace orv::kit {

namespace {

constexpr int kMaxScans = 1000;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
};

[[noreturn]] void OnError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

void OnProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) OnError(cinfo);
}

// Converts one row of decoded CMYK to RGBA.
void CMYKRowToRGBA(const std::uint8_t* cmyk, std::uint8_t* rgba, unsigned width, bool inverted) {
    for (unsigned x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // The stored values are 255 - ink: the result is (255 - ink) * (255 - black) / 255.
        rgba[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
        rgba[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        rgba[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        rgba[3] = 255;
    }
}

struct Job {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    int maxSide;
    // Filled by Decompress in stages; the caller allocates `pixels` between them.
    unsigned width, height;
    bool cmyk, inverted;
    std::uint8_t* pixels;
    std::uint8_t* cmykRow;
};

// stage 0: header only (fills width, height, cmyk); stage 1: the pixels. False on any error.
bool Decompress(Job* job, int stage, const std::uint8_t* data, std::size_t size) {
    j_decompress_ptr cinfo = &job->cinfo;
    if (setjmp(job->err.jump)) return false;
    if (stage == 0) {
        jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
        jpeg_save_markers(cinfo, JPEG_APP0 + 14, 32);
        if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
        job->width = cinfo->image_width;
        job->height = cinfo->image_height;
        if (job->width == 0 || job->height == 0 || job->width > static_cast<unsigned>(job->maxSide) ||
            job->height > static_cast<unsigned>(job->maxSide))
            return false;
        job->cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
        job->inverted = cinfo->saw_Adobe_marker;
        cinfo->out_color_space = job->cmyk ? JCS_CMYK : JCS_EXT_RGBA;
        cinfo->dct_method = JDCT_ISLOW;
        return true;
    }
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != job->width || cinfo->output_height != job->height) return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        std::uint8_t* out = job->pixels + static_cast<std::size_t>(cinfo->output_scanline) * job->width * 4;
        JSAMPROW row = job->cmyk ? job->cmykRow : out;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
        if (job->cmyk) CMYKRowToRGBA(job->cmykRow, out, job->width, job->inverted);
        if (job->err.truncated) return false;
    }
    jpeg_finish_decompress(cinfo);
    return !job->err.truncated;
}

struct JobOwner {
    Job job{};
    JobOwner(int maxSide) {
        job.cinfo.err = jpeg_std_error(&job.err.base);
        job.err.base.error_exit = OnError;
        job.err.base.emit_message = OnMessage;
        job.maxSide = maxSide;
        jpeg_create_decompress(&job.cinfo);
        job.progress.progress_monitor = OnProgress;
        job.cinfo.progress = &job.progress;
    }
    ~JobOwner() { jpeg_destroy_decompress(&job.cinfo); }
    JobOwner(const JobOwner&) = delete;
    JobOwner& operator=(const JobOwner&) = delete;
};

}  // namespace

std::optional<OwnedImage> DecodeJPEG(Bytes file, const DecodeLimits& limits) {
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return std::nullopt;
    JobOwner owner(limits.maxSide);
    Job& job = owner.job;
    if (!Decompress(&job, 0, file.data(), file.size())) return std::nullopt;
    OwnedImage image = NewRGBAImage(static_cast<int>(job.width), static_cast<int>(job.height));
    Buffer<std::uint8_t> cmykRow;
    if (job.cmyk) cmykRow = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(job.width) * 4);
    job.pixels = image.pixels.data();
    job.cmykRow = cmykRow.data();
    if (!Decompress(&job, 1, file.data(), file.size())) return std::nullopt;
    return image;
}

std::optional<ResolutionRecord> ReadJPEGResolution(Bytes file) {
    // Walk the markers up to the first frame header; JFIF's APP0 comes first when present.
    ByteReader r(file);
    if (r.u16be() != 0xFFD8) return std::nullopt;
    ResolutionRecord record;
    while (!r.failed()) {
        if (r.u8() != 0xFF) return record;
        std::uint8_t marker = r.u8();
        while (marker == 0xFF && !r.failed()) marker = r.u8();
        if (marker == 0xD9 || marker == 0xDA ||
            (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC))
            return record;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        const std::uint16_t length = r.u16be();
        if (length < 2) return record;
        ByteReader segment(r.take(length - 2u));
        if (marker == 0xE0 && segment.remaining() >= 12) {
            const auto id = segment.take(5);
            if (std::memcmp(id.data(), "JFIF\0", 5) == 0) {
                segment.skip(2);  // version
                record.unit = segment.u8();
                record.resolution = segment.u16be();
                record.second = segment.u16be();
                return record;
            }
        }
    }
    return r.failed() ? std::nullopt : std::optional(record);
}

}  // namespace orv::kit
