#pragma once
#include <string>

namespace engine {

// Why an MP4 file (an ISO base media file: its first box is "ftyp") cannot be whole, or
// empty when it may be. Checked before FFmpeg reads a video, so that a download cut short, a
// box that claims more bytes than its file or its parent has, or a sample count the file
// cannot hold is refused at once, instead of FFmpeg sizing its tables and index from those
// claims. Only box headers (down to the sample tables) and the sample count are read; files of
// other formats, and files that cannot be opened (FFmpeg says why), pass.
std::string Mp4LayoutProblem(const std::string& path);

}  // namespace engine
