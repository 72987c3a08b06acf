/*
 * Reads Ogg Vorbis sound through libvorbisfile. Open lets the library parse the file, then has
 * EndsWhole check the last pages before it fills in the format that the base class reports. Read
 * joins the library's short runs into the size asked for, and Why puts its error codes into words.
 */
#include "engine/backend/audio/vorbis_decoder.hpp"

#include <ogg/ogg.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {

// Whether the file ends with a whole, undamaged page that closes its stream. libvorbisfile
// would read a file cut short, or one whose last page is damaged, as a shorter sound.
bool EndsWhole(const std::filesystem::path& file) {
  // The largest page Ogg allows: header, segment table and 255 segments of 255 bytes, 65307 in
  // all. Reading twice that leaves room for a whole last page even when the tail starts in the
  // middle of another.
  constexpr std::streamoff kMaxPage = 27 + 255 + 255 * 255;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  // A file that did not open gives -1 here and is refused like an empty one.
  if (size <= 0) return false;
  std::vector<char> tail(static_cast<size_t>(std::min(size, 2 * kMaxPage)));
  in.seekg(size - static_cast<std::streamoff>(tail.size()));
  if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return false;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  std::memcpy(ogg_sync_buffer(&sync, static_cast<long>(tail.size())), tail.data(), tail.size());
  ogg_sync_wrote(&sync, static_cast<long>(tail.size()));
  ogg_page page;
  long at = 0, lastEnd = -1;
  bool lastCloses = false;
  for (long n; (n = ogg_sync_pageseek(&sync, &page)) != 0;) {
    // A positive `n` is a page's length, a negative one the bytes skipped to find a page, so `at`
    // follows the place in the tail: -500 and then 4000 put it at 4500.
    at += n > 0 ? n : -n;
    if (n > 0) {  // a page whose checksum holds
      lastEnd = at;
      lastCloses = ogg_page_eos(&page) != 0;
    }
  }
  ogg_sync_clear(&sync);
  // A broken last page, or stray bytes after a good one, leave `lastEnd` short of the tail's size.
  return lastEnd == static_cast<long>(tail.size()) && lastCloses;
}

std::string Why(int code) {
  switch (code) {
    case OV_HOLE: return "its data is damaged part-way";
    case OV_EREAD: return "reading it failed";
    case OV_ENOTVORBIS: return "it holds no Vorbis sound";
    case OV_EVERSION: return "its Vorbis version is not supported";
    case OV_EBADHEADER: return "its Vorbis headers are damaged";
    case OV_EBADLINK: return "its data is damaged part-way (bad link)";
    case OV_ENOSEEK: return "it cannot be rewound";
    default: return "Vorbis error " + std::to_string(code);
  }
}

}  // namespace

VorbisDecoder::VorbisDecoder() : file_(std::make_unique<OggVorbis_File>()) {}

VorbisDecoder::~VorbisDecoder() {
  // The library's state may be cleared only once ov_fopen has succeeded, which `open_` records.
  if (open_) ov_clear(file_.get());
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<VorbisDecoder> d(new VorbisDecoder());
  // On failure ov_fopen closes the file and leaves nothing to clear.
  if (int code = ov_fopen(file.c_str(), d->file_.get()); code != 0) {
    error = Why(code);
    return nullptr;
  }
  // Set before the checks below, so that the destructor closes the file when one of them refuses
  // it.
  d->open_ = true;
  if (!EndsWhole(file)) {
    error = "it is cut short or damaged at its end";
    return nullptr;
  }
  const vorbis_info* info = ov_info(d->file_.get(), -1);
  if (!info || info->channels < 1 || info->rate < 1) {
    error = "its Vorbis headers are damaged";
    return nullptr;
  }
  d->format_ = AUDIO_S16SYS;
  d->channels_ = info->channels;
  d->rate_ = static_cast<int>(info->rate);
  const ogg_int64_t total = ov_pcm_total(d->file_.get(), -1);
  // A negative total is an error code and becomes 0, the base class's value for unknown.
  d->frames_ = total > 0 ? total : 0;
  return d;
}

int VorbisDecoder::Read(unsigned char* out, int bytes, std::string& error) {
  const int frame = frameBytes();
  int got = 0;
  // ov_read may return far less than asked, so it is called until less than one frame of room is
  // left.
  while (bytes - got >= frame) {
    int link = 0;
    // The arguments after the size ask for the machine's byte order, 2 bytes a sample, signed.
    const long n = ov_read(file_.get(), reinterpret_cast<char*>(out + got), bytes - got,
                           SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &link);
    if (n == 0) break;
    if (n < 0) {
      error = Why(static_cast<int>(n));
      return -1;
    }
    const vorbis_info* info = ov_info(file_.get(), link);
    // Callers set up their conversion once from the opening format, so samples in another layout
    // must not reach them.
    if (!info || info->channels != channels_ || info->rate != rate_) {
      error = "it changes its channels or rate part-way";
      return -1;
    }
    got += static_cast<int>(n);
  }
  return got;
}

bool VorbisDecoder::Rewind(std::string& error) {
  if (int code = ov_pcm_seek(file_.get(), 0); code != 0) {
    error = Why(code);
    return false;
  }
  return true;
}

}  // namespace engine
