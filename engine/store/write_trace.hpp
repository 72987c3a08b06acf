#pragma once
#include <functional>
#include <string_view>

namespace engine {

// A channel for tests that kill the game on purpose: when the environment names a file
// descriptor in KIBLO_WRITE_TRACE_FD, each Note is one line written straight to it (one
// write call, no buffer), so the line is out of the process the moment Note returns and a
// kill right after it loses nothing. Without the variable Note does nothing. Used to say
// when a file write begins and ends and when a save of progress has returned.
class WriteTrace {
 public:
  static bool enabled();
  // `what` and `detail` joined by one blank, and a newline.
  static void Note(std::string_view what, std::string_view detail);
  // For tests in the same process: `listener` (empty: none) is also called with every Note,
  // on the thread that notes, whether or not the variable is set. It may look at the data
  // folder: the step the note tells of is done, the next one has not begun.
  static void SetListener(std::function<void(std::string_view what, std::string_view detail)> listener);
};

}  // namespace engine
