#pragma once
#include <string>

namespace engine {

// Why an MP4 file (an ISO base media file: its first box is "ftyp") cannot be whole, or
// empty when it may be. Checked before FFmpeg reads a video, so that a download cut short or
// a box that claims more bytes than its file or its parent has is refused at once, instead of
// FFmpeg sizing its tables from those claims. Only the boxes' sizes are read (the boxes that
// hold boxes, down to the sample tables), never their contents; files of other formats, and
// files that cannot be opened (FFmpeg says why), pass.
std::string Mp4LayoutProblem(const std::string& path);

}  // namespace engine
