#pragma once
#include <string>

namespace engine {

// Work on a texture's pixels that is done ahead, on a worker thread, so that making them
// later costs less (a picture file read and unpacked while a video plays). Queue and Drop
// are called on the main thread, Run on a worker; the texture's decoders use what Run made
// until Drop. Whoever runs it holds it shared: the texture may go meanwhile.
class TextureAhead {
 public:
  virtual ~TextureAhead() = default;
  // Marks the work as handed to a worker; false when there is nothing to do (it is queued,
  // under way or done already).
  virtual bool Queue() = 0;
  // Does the work unless it was called off meanwhile. Empty, or what it worked on and why it
  // could not ("the picture F (the file is gone)").
  virtual std::string Run() = 0;
  // Lets go of what was made (a run under way throws its result away); it can be queued again.
  virtual void Drop() = 0;
};

}  // namespace engine
