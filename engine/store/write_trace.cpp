/*
 * Passes each note to a listener in the process, if one is set, and then writes it as a line to
 * the descriptor named in the environment. The variable is read once, at first use, so later
 * changes to it have no effect.
 */
#include "engine/store/write_trace.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace engine {

namespace {
int TraceFd() {
  static const int fd = [] {
    const char* value = std::getenv("KIBLO_WRITE_TRACE_FD");
    if (!value) return -1;
    int n = -1;
    // The whole value must be a number: "7" gives 7, while "7x" and "-3" give -1, which means off.
    auto [end, ec] = std::from_chars(value, value + std::strlen(value), n);
    return ec == std::errc() && *end == '\0' && n >= 0 ? n : -1;
  }();
  return fd;
}
std::function<void(std::string_view, std::string_view)>& Listener() {
  static std::function<void(std::string_view, std::string_view)> listener;
  return listener;
}
}  // namespace

void WriteTrace::SetListener(std::function<void(std::string_view, std::string_view)> listener) {
  Listener() = std::move(listener);
}

bool WriteTrace::enabled() { return TraceFd() >= 0; }

void WriteTrace::Note(std::string_view what, std::string_view detail) {
  const int saved = errno;  // callers read errno after the step this line tells of
  if (auto& listener = Listener()) {
    listener(what, detail);
    errno = saved;
  }
  const int fd = TraceFd();
  if (fd < 0) return;
  std::string line;
  line.reserve(what.size() + detail.size() + 2);
  line.append(what).append(" ").append(detail).append("\n");
  size_t done = 0;
  // write may take only part of the line or be interrupted by a signal; any other failure drops
  // the rest quietly.
  while (done < line.size()) {
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  errno = saved;
}

}  // namespace engine
