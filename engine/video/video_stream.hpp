#pragma once
#include <string>

namespace engine {

class Texture;

enum class VideoStreamState { Preparing, Prepared, Failed };

// One opened video source of a backend, driven by a video player on the main thread.
// Decoding may run on a thread of its own; nothing here blocks on it, unless asked to
// (SetWaitForPictures).
class VideoStream {
 public:
  virtual ~VideoStream() = default;

  // Preparing until the first picture is decoded, then Prepared; Failed (for good) when the
  // source cannot be opened or decoded.
  virtual VideoStreamState state() = 0;
  // Why it failed, naming the source.
  virtual std::string error() const = 0;

  // Known once prepared: picture size in pixels, seconds (0 when unknown), frames per second.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual double length() const = 0;
  virtual double frameRate() const = 0;

  // Writes the picture due at `position` (seconds from the clip's start: the last one that
  // starts at or before it) into `target`, scaled to the target's size. False when no new
  // picture was due.
  virtual bool Present(double position, Texture& target) = 0;
  // Every picture has been shown and the last one's time is over at `position`.
  virtual bool Finished(double position) = 0;
  // Back to the first picture (a loop, or playing again after the end).
  virtual void Rewind() = 0;
  // With `wait`, Present waits (up to a second of real time) for the decoder to reach the
  // picture due, and state() (up to two) for the first picture: for runs whose clock is not
  // the real one (headless recordings), so that the pictures shown follow the game's clock,
  // not how fast the machine decodes or draws.
  virtual void SetWaitForPictures(bool wait) { (void)wait; }
};

}  // namespace engine
