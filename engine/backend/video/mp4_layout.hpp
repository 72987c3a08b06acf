#pragma once
#include <string>

namespace engine {

// Why an MP4 file (an ISO base media file) cannot be whole, or empty when it may be. Checked
// before FFmpeg reads a video, so that a download cut short, a box that claims more bytes than
// its file or its parent has, or a sample count the file cannot hold is refused at once,
// instead of FFmpeg sizing its tables and index from those claims. Only box headers (down to
// the sample tables) and the tables' counts are read. A file counts as MP4 when `read_as_mp4`
// (the caller's probe found it is) or its first box is "ftyp"; files of other formats, and
// files that cannot be opened (FFmpeg says why), pass.
std::string Mp4LayoutProblem(const std::string& path, bool read_as_mp4 = false);

}  // namespace engine
