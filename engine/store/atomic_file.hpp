#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace engine {

// Files written whole or not at all. The new content goes to a temporary file of its own
// in the same folder ("<name>.tmp-<unique>"), is flushed to disk, and the temporary file is
// renamed onto the final name; then the folder is flushed so the rename itself lasts. A
// crash or a kill at any moment leaves the old file (or none) under the final name, never a
// part of the new one; at worst a stray temporary file stays beside it. On failure the
// temporary file is removed and the final name left as it was.
class AtomicFile {
 public:
  struct Outcome {
    std::error_code error;         // the system's error; empty on success
    const char* step = "";         // what failed: "creating the temporary file", "writing", ...
    std::error_code folderError;   // done, but flushing the folder failed: the new name may not
                                   // survive a power cut (it does survive a kill)
    explicit operator bool() const { return !error; }
  };

  // Creates or replaces `file` with `bytes`, with permissions `mode` (before the umask) from
  // its first moment. Its folder must exist.
  static Outcome Write(const std::filesystem::path& file, std::span<const uint8_t> bytes, mode_t mode = 0644);
  // Copies the file `source` to `destination`. Without `replace`, a destination that exists
  // (also one that appears while copying) is the error file_exists and stays as it is.
  static Outcome Copy(const std::filesystem::path& source, const std::filesystem::path& destination, bool replace);
  // Deletes the temporary files that writes of processes no longer running left in
  // `folder` (and, with `recursive`, in the folders under it): what a kill in the middle of
  // a write leaves. Those of running processes stay. The number deleted.
  static int RemoveLeftovers(const std::filesystem::path& folder, bool recursive);
  // Flushes a folder's entries (a rename or a new name in it) to disk; false with errno set.
  static bool SyncFolder(const std::filesystem::path& folder);
};

}  // namespace engine
