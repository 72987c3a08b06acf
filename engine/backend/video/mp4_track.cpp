/*
 * Turns the index of an MP4 file into a flat list of H.264 pictures with file offset, size and
 * display time. Read walks the top-level boxes on disk, loads the 'moov' box into memory and hands
 * it to Parse. Parse descends box by box with Children and Find, then fills the samples in a fixed
 * order: sizes first, then offsets, which add up those sizes, then times. Box bodies are views
 * into the loaded bytes, while the resulting track holds its own copies. Failures go through
 * Refuse, which gives the caller one reason and no track.
 */
#include "engine/backend/video/mp4_track.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <span>

namespace engine {
namespace {

// Bounds-checked big-endian reads over one box's bytes; a read past the end marks it bad.
class Reader {
 public:
  // The bad state is sticky: after a failed read, left() is 0 and further reads give 0, so a
  // caller may read several fields in a row and test ok() once at the end.
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}
  bool ok() const { return ok_; }
  size_t left() const { return ok_ ? b_.size() - at_ : 0; }
  uint64_t Read(int bytes) {
    if (!ok_ || left() < static_cast<size_t>(bytes)) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b_[at_++];
    return v;
  }
  void Skip(size_t bytes) {
    if (left() < bytes) ok_ = false;
    else at_ += bytes;
  }
  std::span<const uint8_t> Take(size_t bytes) {
    if (left() < bytes) {
      ok_ = false;
      return {};
    }
    auto s = b_.subspan(at_, bytes);
    at_ += bytes;
    return s;
  }

 private:
  std::span<const uint8_t> b_;
  size_t at_ = 0;
  bool ok_ = true;
};

// `body` excludes the header and owns nothing, so a Box must not outlive the bytes it was cut
// from.
struct Box {
  uint32_t type = 0;
  std::span<const uint8_t> body;
};

constexpr uint32_t Fourcc(const char (&s)[5]) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint32_t(uint8_t(s[3]));
}

// The child boxes of `bytes`; false when one claims more room than there is.
bool Children(std::span<const uint8_t> bytes, std::vector<Box>& out) {
  // Size 1 means that a 64-bit size follows the type, size 0 that the box runs to the end of its
  // parent. With 20 bytes left and a size of 0, 12 remain after the header, so the size becomes 20
  // and the body 12 bytes.
  Reader r(bytes);
  while (r.left() > 0) {
    uint64_t size = r.Read(4);
    const uint32_t type = static_cast<uint32_t>(r.Read(4));
    uint64_t header = 8;
    if (size == 1) {
      size = r.Read(8);
      header = 16;
    } else if (size == 0) {
      size = header + r.left();
    }
    // The order matters: size >= header must hold before the subtraction, which would otherwise
    // wrap. One to seven stray bytes at the end cannot form a header and fail here through ok().
    if (!r.ok() || size < header || size - header > r.left()) return false;
    out.push_back({type, r.Take(static_cast<size_t>(size - header))});
  }
  return true;
}

// The first match wins. The pointer leads into `boxes`, so that vector must not grow while it is
// in use.
const Box* Find(const std::vector<Box>& boxes, uint32_t type) {
  for (const Box& b : boxes)
    if (b.type == type) return &b;
  return nullptr;
}

std::optional<Mp4Track> Refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return std::nullopt;
}

// Tables hold at most this many pictures: about nine hours at 30 a second.
constexpr uint64_t kMaxSamples = 1'000'000;

}  // namespace

std::optional<Mp4Track> Mp4Track::Parse(const std::vector<uint8_t>& moov, uint64_t fileSize, std::string* why) {
  std::vector<Box> top;
  if (!Children(moov, top)) return Refuse(why, "damaged 'moov' box");
  if (Find(top, Fourcc("mvex"))) return Refuse(why, "fragmented MP4");
  // Tracks without a readable 'mdia' or with a handler other than 'vide' are passed over. Once a
  // video track is found, any problem in it refuses the whole file, and later tracks are not
  // tried.
  for (const Box& trak : top) {
    if (trak.type != Fourcc("trak")) continue;
    std::vector<Box> t, mdia, minf, stbl;
    if (!Children(trak.body, t)) return Refuse(why, "damaged 'trak' box");
    const Box* m = Find(t, Fourcc("mdia"));
    if (!m || !Children(m->body, mdia)) continue;
    const Box* hdlr = Find(mdia, Fourcc("hdlr"));
    if (!hdlr) continue;
    Reader h(hdlr->body);
    // The handler type follows four bytes of version and flags and four reserved bytes.
    h.Skip(8);
    if (h.Read(4) != Fourcc("vide") || !h.ok()) continue;

    // The first video track is the one.
    Mp4Track track;
    const Box* mdhd = Find(mdia, Fourcc("mdhd"));
    if (!mdhd) return Refuse(why, "no media header");
    Reader mh(mdhd->body);
    const uint64_t version = mh.Read(1);
    // Version 1 stores the creation and modification times, and the duration further on, in 64
    // bits instead of 32. A timescale of 30000 and a duration of 90000 make 3 seconds.
    mh.Skip(3 + (version == 1 ? 16 : 8));
    const uint64_t timescale = mh.Read(4);
    const uint64_t mediaDuration = mh.Read(version == 1 ? 8 : 4);
    if (!mh.ok() || timescale == 0) return Refuse(why, "damaged media header");
    track.duration = double(mediaDuration) / double(timescale);

    const Box* mi = Find(mdia, Fourcc("minf"));
    if (!mi || !Children(mi->body, minf)) return Refuse(why, "no media information");
    const Box* st = Find(minf, Fourcc("stbl"));
    if (!st || !Children(st->body, stbl)) return Refuse(why, "no sample table");

    // The sample description: one 'avc1' entry with its 'avcC'.
    const Box* stsd = Find(stbl, Fourcc("stsd"));
    if (!stsd) return Refuse(why, "no sample description");
    Reader sd(stsd->body);
    // Version and flags, then the entry count. The entries have the layout of boxes, so Children
    // can split them.
    sd.Skip(4);
    if (sd.Read(4) != 1) return Refuse(why, "not exactly one sample description");
    std::vector<Box> entries;
    if (!sd.ok() || !Children(sd.Take(sd.left()), entries) || entries.size() != 1)
      return Refuse(why, "damaged sample description");
    if (entries[0].type != Fourcc("avc1")) return Refuse(why, "not an 'avc1' H.264 track");
    Reader entry(entries[0].body);
    entry.Skip(6 + 2 + 16);  // reserved, data reference, pre-defined and reserved
    track.width = static_cast<int>(entry.Read(2));
    track.height = static_cast<int>(entry.Read(2));
    // These 50 bytes end the fixed part of the entry; what remains is child boxes, 'avcC' among
    // them.
    entry.Skip(4 + 4 + 4 + 2 + 32 + 2 + 2);  // resolutions, reserved, frame count, name, depth, -1
    std::vector<Box> inner;
    if (!entry.ok() || !Children(entry.Take(entry.left()), inner)) return Refuse(why, "damaged 'avc1' entry");
    const Box* avcC = Find(inner, Fourcc("avcC"));
    if (!avcC) return Refuse(why, "no 'avcC' decoder configuration");
    Reader c(avcC->body);
    c.Skip(1);
    track.profile = static_cast<int>(c.Read(1));
    track.compatibility = static_cast<int>(c.Read(1));
    c.Skip(1);
    // The low two bits hold the prefix length less one: 3 means 4-byte prefixes. A length of 3 is
    // refused below.
    track.lengthSize = static_cast<int>(c.Read(1) & 3) + 1;
    // The first pass reads the sequence sets, whose count is in the low five bits of its byte, the
    // second the picture sets, whose count takes the whole byte. Each set has a 16-bit length
    // before it.
    for (int kind = 0; kind < 2; ++kind) {
      const uint64_t count = kind == 0 ? (c.Read(1) & 31) : c.Read(1);
      for (uint64_t i = 0; i < count && c.ok(); ++i) {
        auto set = c.Take(static_cast<size_t>(c.Read(2)));
        track.parameterSets.emplace_back(set.begin(), set.end());
      }
    }
    if (!c.ok() || track.parameterSets.size() < 2 || track.lengthSize == 3)
      return Refuse(why, "damaged 'avcC' decoder configuration");

    // Sizes.
    const Box* stsz = Find(stbl, Fourcc("stsz"));
    if (!stsz) return Refuse(why, "no sample sizes");
    Reader sz(stsz->body);
    sz.Skip(4);
    const uint64_t fixedSize = sz.Read(4);
    const uint64_t count = sz.Read(4);
    // The count is checked before it sizes any table. Dividing instead of multiplying keeps large
    // claims from overflowing: 1000 entries need 4000 bytes left, and a fixed size of 500 for 1000
    // pictures needs a file of at least 500000 bytes.
    if (!sz.ok() || count == 0 || count > kMaxSamples || (fixedSize == 0 && sz.left() / 4 < count) ||
        (fixedSize != 0 && fixedSize > fileSize / count))
      return Refuse(why, "damaged sample sizes");
    track.samples.resize(static_cast<size_t>(count));
    // A fixed size other than 0 applies to all samples, and then no table follows.
    for (auto& s : track.samples) s.size = static_cast<uint32_t>(fixedSize ? fixedSize : sz.Read(4));

    // Offsets: chunks, and how many samples each holds.
    const Box* stco = Find(stbl, Fourcc("stco"));
    const Box* co64 = Find(stbl, Fourcc("co64"));
    if (!stco && !co64) return Refuse(why, "no chunk offsets");
    Reader co((stco ? stco : co64)->body);
    // 'stco' holds 32-bit offsets and 'co64' 64-bit ones; the layout is otherwise the same.
    // Offsets count from the start of the file, not of a box.
    const int offsetBytes = stco ? 4 : 8;
    co.Skip(4);
    const uint64_t chunks = co.Read(4);
    if (!co.ok() || co.left() / offsetBytes < chunks) return Refuse(why, "damaged chunk offsets");
    std::vector<uint64_t> chunkOffsets(static_cast<size_t>(chunks));
    for (auto& o : chunkOffsets) o = co.Read(offsetBytes);
    const Box* stsc = Find(stbl, Fourcc("stsc"));
    if (!stsc) return Refuse(why, "no sample-to-chunk table");
    Reader sc(stsc->body);
    sc.Skip(4);
    const uint64_t runs = sc.Read(4);
    if (!sc.ok() || sc.left() / 12 < runs || runs == 0) return Refuse(why, "damaged sample-to-chunk table");
    // A run covers the chunks from firstChunk, counted from 1, up to the next run's first chunk,
    // each holding perChunk samples.
    struct Run {
      uint64_t firstChunk, perChunk;
    };
    std::vector<Run> chunkRuns;
    for (uint64_t i = 0; i < runs; ++i) {
      // Initialisers in braces are evaluated left to right, so the two reads keep the order of the
      // file.
      Run run{sc.Read(4), sc.Read(4)};
      sc.Skip(4);
      // First chunks must rise strictly from 1 or more, so that the end of a run, the next first
      // chunk less one, never falls below its start.
      if (run.firstChunk == 0 || (!chunkRuns.empty() && run.firstChunk <= chunkRuns.back().firstChunk))
        return Refuse(why, "damaged sample-to-chunk table");
      chunkRuns.push_back(run);
    }
    size_t next = 0;
    for (size_t r = 0; r < chunkRuns.size() && next < track.samples.size(); ++r) {
      // The last run reaches to the last chunk. With 4 chunks and runs (1, 3) and (3, 2), chunks 1
      // and 2 hold three samples each, 3 and 4 two each, ten in all.
      const uint64_t end = r + 1 < chunkRuns.size() ? chunkRuns[r + 1].firstChunk - 1 : chunks;
      for (uint64_t chunk = chunkRuns[r].firstChunk; chunk <= end && next < track.samples.size(); ++chunk) {
        // An earlier run may end past the chunk table, since its end comes from the next run; this
        // guards the index below.
        if (chunk > chunks) return Refuse(why, "damaged sample-to-chunk table");
        uint64_t at = chunkOffsets[static_cast<size_t>(chunk - 1)];
        for (uint64_t k = 0; k < chunkRuns[r].perChunk && next < track.samples.size(); ++k) {
          Sample& s = track.samples[next++];
          // Samples lie back to back within a chunk. Testing `at` first keeps fileSize - at from
          // wrapping.
          if (at > fileSize || s.size > fileSize - at) return Refuse(why, "a picture lies past the end of the file");
          s.offset = at;
          at += s.size;
        }
      }
    }
    if (next != track.samples.size()) return Refuse(why, "fewer chunks than pictures");

    // Times: decoding deltas, plus composition offsets when there are any.
    const Box* stts = Find(stbl, Fourcc("stts"));
    if (!stts) return Refuse(why, "no decoding times");
    Reader tt(stts->body);
    tt.Skip(4);
    const uint64_t timeRuns = tt.Read(4);
    if (!tt.ok() || tt.left() / 8 < timeRuns) return Refuse(why, "damaged decoding times");
    std::vector<int64_t> times(track.samples.size());
    std::map<uint64_t, uint64_t> deltas;  // delta -> pictures
    uint64_t dts = 0;
    next = 0;
    // Each run gives n pictures the same delta: (3, 1000) yields times 0, 1000 and 2000. The inner
    // loop stops at the number of samples, so a huge n costs nothing.
    for (uint64_t i = 0; i < timeRuns; ++i) {
      const uint64_t n = tt.Read(4), delta = tt.Read(4);
      deltas[delta] += n;
      for (uint64_t k = 0; k < n && next < times.size(); ++k) {
        times[next++] = static_cast<int64_t>(dts);
        dts += delta;
      }
    }
    if (next != times.size()) return Refuse(why, "fewer decoding times than pictures");
    if (const Box* ctts = Find(stbl, Fourcc("ctts"))) {
      Reader ct(ctts->body);
      const uint64_t v = ct.Read(1);
      ct.Skip(3);
      const uint64_t offsetRuns = ct.Read(4);
      if (!ct.ok() || ct.left() / 8 < offsetRuns) return Refuse(why, "damaged composition offsets");
      next = 0;
      for (uint64_t i = 0; i < offsetRuns; ++i) {
        const uint64_t n = ct.Read(4);
        const uint64_t raw = ct.Read(4);
        // Version 1 offsets are signed: the raw value 0xFFFFFC18 is -1000 there, but 4294966296 in
        // version 0.
        const int64_t offset = v == 1 ? static_cast<int32_t>(raw) : static_cast<int64_t>(raw);
        for (uint64_t k = 0; k < n && next < times.size(); ++k) times[next++] += offset;
      }
    }
    // Pictures are shown in the order they are decoded (no reordering): a plain decoder
    // hands each one out as it is decoded.
    for (size_t i = 1; i < times.size(); ++i)
      if (times[i] <= times[i - 1]) return Refuse(why, "pictures are shown out of decoding order");
    // Times count from the first picture, so an offset common to all pictures drops out and
    // samples[0].time is 0.
    for (size_t i = 0; i < times.size(); ++i) track.samples[i].time = double(times[i] - times[0]) / double(timescale);
    uint64_t common = 0, most = 0;
    // The map runs from small deltas to large and only a greater count replaces the choice, so a
    // tie keeps the smaller delta. A timescale of 30000 with a common delta of 1001 gives about
    // 29.97 pictures a second.
    for (auto [delta, n] : deltas)
      if (n > most && delta > 0) most = n, common = delta;
    track.frameRate = common ? double(timescale) / double(common) : 0;
    return track;
  }
  return Refuse(why, "no video track");
}

std::optional<Mp4Track> Mp4Track::Read(const std::filesystem::path& file, std::string* why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Refuse(why, "cannot open the file");
  in.seekg(0, std::ios::end);
  // tellg gives -1 on failure; that becomes an empty file, which ends as "no 'moov' box".
  const uint64_t fileSize = static_cast<uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
  // The 'moov' box among the top-level boxes; its tables are read whole.
  constexpr uint64_t kMaxMoov = 32u << 20;
  uint64_t at = 0;
  // Only the headers are read on the way, so large media data before 'moov' is skipped by seeking.
  while (at + 8 <= fileSize) {
    uint8_t head[16];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    uint64_t size = (uint64_t(head[0]) << 24) | (uint64_t(head[1]) << 16) | (uint64_t(head[2]) << 8) | head[3];
    const uint32_t type = static_cast<uint32_t>((uint64_t(head[4]) << 24) | (uint64_t(head[5]) << 16) |
                                                (uint64_t(head[6]) << 8) | head[7]);
    uint64_t header = 8;
    if (size == 1) {
      if (!in.read(reinterpret_cast<char*>(head + 8), 8)) break;
      // The 1 was only a marker; the real size is built anew from the eight bytes after the type.
      size = 0;
      for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
      header = 16;
    } else if (size == 0) {
      size = fileSize - at;
    }
    // A size of at least the header also makes every pass move forward, so the walk must end.
    if (size < header || size > fileSize - at) return Refuse(why, "damaged MP4 box structure");
    if (type == Fourcc("moov")) {
      // Checked before the allocation, so a file cannot ask for more than 32 MiB here.
      if (size - header > kMaxMoov) return Refuse(why, "'moov' box too large");
      std::vector<uint8_t> moov(static_cast<size_t>(size - header));
      in.seekg(static_cast<std::streamoff>(at + header));
      if (!in.read(reinterpret_cast<char*>(moov.data()), static_cast<std::streamsize>(moov.size())))
        return Refuse(why, "cannot read the 'moov' box");
      return Parse(moov, fileSize, why);
    }
    // Tested after the 'moov' branch, so a file that starts with 'moov' is accepted too.
    if (at == 0 && type != Fourcc("ftyp")) return Refuse(why, "not an MP4 file");
    at += size;
  }
  return Refuse(why, "no 'moov' box");
}

}  // namespace engine
