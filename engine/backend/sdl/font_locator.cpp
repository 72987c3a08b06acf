/*
 * Tries a fixed list of font paths first and runs fc-match as a child process, read through a
 * pipe, only when none of them is a regular file. The child's answer must then pass two checks of
 * its own: the file name has to contain Andika, and the path has to be a regular file. If that
 * fails too, one error is logged and the caller gets an empty path.
 */
#include "engine/backend/sdl/font_locator.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <system_error>

#include "engine/log/log.hpp"

extern char** environ;

namespace engine {

std::filesystem::path FontLocator::AskFontconfig(const char* family) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  std::string format = "%{file}";
  std::array<char*, 5> argv{const_cast<char*>("fc-match"), const_cast<char*>("-f"), format.data(),
                            const_cast<char*>(family), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end has to be closed before reading, or read would never see end of
  // file and the loop would wait forever.
  close(fds[1]);
  std::string out;
  if (rc == 0) {
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    // Output counts only after a normal exit with status 0.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  close(fds[0]);
  return out;
}

std::filesystem::path FontLocator::FindDefault(Log& log) {
  static const char* const kKnown[] = {
      "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
      "/usr/local/share/fonts/truetype/andika/Andika-Regular.ttf",
      "/usr/share/fonts/truetype/andika/Andika-R.ttf",
  };
  // With an error_code, a failed lookup counts as no match instead of throwing.
  std::error_code ec;
  for (const char* p : kKnown)
    if (std::filesystem::is_regular_file(p, ec)) return p;
  // fc-match always answers something; take it only if it really is Andika.
  std::filesystem::path asked = AskFontconfig("Andika");
  if (!asked.empty() && asked.filename().string().find("Andika") != std::string::npos &&
      std::filesystem::is_regular_file(asked, ec))
    return asked;
  log.Error("No font for text: Andika was not found (install the Debian package fonts-sil-andika); "
            "text labels are not drawn");
  return {};
}

}  // namespace engine
