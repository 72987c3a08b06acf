#include "engine/store/atomic_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/store/write_trace.hpp"

namespace engine {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A temporary file beside `file`, never one that exists already (so no other file is ever
// overwritten through it). Its name is set in `temp`; -1 with errno on failure.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temp, mode_t mode) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const unsigned long long unique = static_cast<unsigned long long>(now) * 31u + counter++;
    temp = file;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(unique % 1000000007ull);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Fills a temporary file beside `file` through `fill(fd)`, flushes and closes it, and puts
// it in place (replacing or not). `fill` returns false with errno and the failed step.
template <class Fill>
AtomicFile::Outcome Commit(const std::filesystem::path& file, bool replace, mode_t mode, Fill&& fill) {
  AtomicFile::Outcome out;
  std::filesystem::path temp;
  auto fail = [&](const char* step) {
    out.error = LastError();
    out.step = step;
    if (!temp.empty()) ::unlink(temp.c_str());
    return out;
  };
  auto failOpen = [&](int fd, const char* step) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return fail(step);
  };
  int fd = CreateTemporary(file, temp, mode);
  if (fd < 0) {
    temp.clear();
    return fail("creating the temporary file");
  }
  WriteTrace::Note("write-begin", file.native());
  if (const char* step = fill(fd)) return failOpen(fd, step);
  if (::fsync(fd) != 0) return failOpen(fd, "flushing to disk");
  if (::close(fd) != 0) return fail("closing");
  if (replace) {
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("renaming");
  } else if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return fail("renaming");
    // A file system without no-replace renames: a hard link fails just the same on an
    // existing name.
    if (::link(temp.c_str(), file.c_str()) != 0) return fail("renaming");
    ::unlink(temp.c_str());
  }
  WriteTrace::Note("write-end", file.native());
  // The rename itself is only durable once the folder is on disk.
  if (!AtomicFile::SyncFolder(file.parent_path())) out.folderError = LastError();
  return out;
}

}  // namespace

AtomicFile::Outcome AtomicFile::Write(const std::filesystem::path& file, std::span<const uint8_t> bytes, mode_t mode) {
  return Commit(file, true, mode, [&](int fd) -> const char* {
    return WriteAll(fd, bytes.data(), bytes.size()) ? nullptr : "writing";
  });
}

AtomicFile::Outcome AtomicFile::Copy(const std::filesystem::path& source, const std::filesystem::path& destination,
                                     bool replace) {
  Outcome out;
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    out.error = LastError();
    out.step = "opening the source";
    return out;
  }
  struct stat info {};
  if (::fstat(in, &info) != 0 || S_ISDIR(info.st_mode)) {
    out.error = S_ISDIR(info.st_mode) ? std::make_error_code(std::errc::is_a_directory) : LastError();
    out.step = "opening the source";
    ::close(in);
    return out;
  }
  // Known at once in the common case; the rename still refuses one that appears meanwhile.
  if (!replace && ::access(destination.c_str(), F_OK) == 0) {
    out.error = std::make_error_code(std::errc::file_exists);
    out.step = "checking the destination";
    ::close(in);
    return out;
  }
  out = Commit(destination, replace, 0644, [&](int fd) -> const char* {
    uint8_t buffer[65536];
    for (;;) {
      ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return "reading the source";
      if (n == 0) return nullptr;
      if (!WriteAll(fd, buffer, static_cast<size_t>(n))) return "writing";
    }
  });
  ::close(in);
  return out;
}

namespace {
// The writer's pid of a temporary name ("<name>.tmp-<pid>-<n>"), 0 for any other name.
pid_t WriterOf(const std::string& name) {
  const size_t at = name.rfind(".tmp-");
  if (at == std::string::npos || at == 0) return 0;
  const char* digits = name.c_str() + at + 5;
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || pid <= 0) return 0;
  for (const char* p = end + 1; *p; ++p)
    if (*p < '0' || *p > '9') return 0;
  return end[1] ? static_cast<pid_t>(pid) : 0;
}

bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }
}  // namespace

int AtomicFile::RemoveLeftovers(const std::filesystem::path& folder, bool recursive) {
  int removed = 0;
  std::error_code ec;
  std::vector<std::filesystem::path> gone;
  auto look = [&](const std::filesystem::directory_entry& entry) {
    std::error_code e;
    if (!entry.is_regular_file(e)) return;
    const pid_t writer = WriterOf(entry.path().filename().string());
    if (writer > 0 && writer != ::getpid() && !Running(writer)) gone.push_back(entry.path());
  };
  if (recursive) {
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      look(*it);
  } else {
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
      look(*it);
  }
  for (auto& file : gone)
    if (::unlink(file.c_str()) == 0) ++removed;
  return removed;
}

bool AtomicFile::SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace engine
