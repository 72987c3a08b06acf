// The scaler's RGBA output lands in exactly the picture's bytes, all of them: written straight
// into rows of width * 4 bytes, libswscale ran past the end of the texture's buffer (whole
// blocks of pixels past a narrow row's end) and left the last pixels of some rows unwritten.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <vector>

#include "engine/backend/video/padded_scale.hpp"

namespace {

// `size` bytes that end where a page no one may touch begins: a write past them crashes.
struct GuardedBytes {
  size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  size_t size, mapped;
  uint8_t* base;
  explicit GuardedBytes(size_t n) : size(n), mapped((n + page - 1) / page * page + page) {
    base = static_cast<uint8_t*>(::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ::mprotect(base + mapped - page, page, PROT_NONE);
  }
  ~GuardedBytes() { ::munmap(base, mapped); }
  uint8_t* data() const { return base + mapped - page - size; }
};

TEST(PaddedScale, NarrowAndOddPicturesConvertWithinTheirBytes) {
  for (auto format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV444P, AV_PIX_FMT_GRAY8}) {
    for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 5}, {6, 4}, {18, 2}, {33, 3}, {64, 2}}) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " format " + std::to_string(format));
      AVFrame* frame = av_frame_alloc();
      frame->width = w;
      frame->height = h;
      frame->format = format;
      ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
      for (int p = 0; p < 3 && frame->data[p]; ++p)
        std::memset(frame->data[p], 60 + 50 * p, static_cast<size_t>(frame->linesize[p]) * h);
      SwsContext* scaler = sws_getContext(w, h, format, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      ASSERT_TRUE(scaler);
      GuardedBytes out(static_cast<size_t>(w) * h * 4);
      std::vector<uint8_t> scratch;
      engine::ScaleToRgba(scaler, *frame, out.data(), scratch);
      // One colour in, one colour out, to the last pixel of every row (written straight into
      // rows of width * 4 bytes, the scaler left the last pixels of an 18-pixel row unwritten).
      const uint8_t* first = out.data();
      EXPECT_EQ(first[3], 255);
      size_t differing = 0;
      for (size_t i = 0; i < out.size; i += 4) differing += std::memcmp(out.data() + i, first, 4) != 0;
      EXPECT_EQ(differing, 0u);
      sws_freeContext(scaler);
      av_frame_free(&frame);
    }
  }
}

}  // namespace
