#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/routine/routine.hpp"

namespace engine {
class Component;
struct Sprite;
}  // namespace engine

namespace Orvik::Common {

// Downloads over the linked app's HTTP client, and the app's file area: the folder "files"
// in the host's persistent data folder, where files are named by short paths ("icon.png",
// "videos/ad.mp4") that never leave it. Main thread only.
//
// Downloads are frame routines: each sends one GET at once, reports the request's progress
// (0 to 1) every frame from the frame it was sent, and calls its completion once. A failure
// (no answer, an HTTP error status, a body that cannot be used) is one error line "Error: "
// + the reason and onComplete(false, none); nothing is retried. Either callback may be
// empty. The `mono` forms run the routine on that component: once it is destroyed or its
// object deactivated, the routine ends, the request is dropped and no callback runs.
//
// File-area writes are whole or not at all (engine::AtomicFile): a kill during a download
// or a copy leaves the old file or none under the final name, never a part of the new one.
// The file operations do not throw: they return the file system's error (empty on
// success) and log it. A short path that would leave the file area (empty, absolute, with a
// ".." part) is refused with an error line (invalid_argument). With no app linked there is
// no file area: operations answer no_such_file_or_directory, none or false.
class FileLib {
 public:
  using ProgressCallback = std::function<void(float)>;
  using TextCallback = std::function<void(bool, std::optional<std::string>)>;
  using SpriteCallback = std::function<void(bool, std::shared_ptr<engine::Sprite>)>;
  using PathCallback = std::function<void(bool, std::optional<std::string>)>;

  static void DownloadText(engine::Component& mono, std::string URL, TextCallback onComplete,
                           ProgressCallback onProgress = {});
  // Success: the body as UTF-8 text. Any result but success is a failure.
  static engine::Routine DownloadTextIE(std::string URL, TextCallback onComplete, ProgressCallback onProgress = {});

  static void DownloadTexture(engine::Component& mono, std::string imageURL, SpriteCallback onComplete,
                              ProgressCallback onProgress = {});
  // Success: a PNG or JPEG body decoded into a new texture, with a sprite over all of it,
  // pivot at the bottom-left corner, 100 pixels per unit. A body that does not decode is a
  // failure ("Error: " + the decoder's reason).
  static engine::Routine DownloadTextureIE(std::string imageURL, SpriteCallback onComplete,
                                           ProgressCallback onProgress = {});

  static void DownloadAndSaveVideo(engine::Component& mono, std::string videoURL, std::string shortPath,
                                   PathCallback onComplete, ProgressCallback onProgress = {});
  // Success: the body written under `shortPath` (created or replaced) before
  // onComplete(true, its full path) runs. An answer that did not arrive whole, or a write
  // that fails, is a failure and leaves the file as it was.
  static engine::Routine DownloadAndSaveVideoIE(std::string videoURL, std::string shortPath, PathCallback onComplete,
                                                ProgressCallback onProgress = {});

  // PNG encoding of the whole texture behind the sprite (not only its rectangle); empty for
  // a sprite without pixels.
  static std::vector<uint8_t> ConvertSpriteToBytes(const engine::Sprite& sp);
  // PNG or JPEG bytes decoded into a new texture of the image's size, with a sprite over
  // (0, 0, width, height), pivot (0, 0). Bytes that are no image: null and an error line.
  static std::shared_ptr<engine::Sprite> ConvertBytesToSprite(std::span<const uint8_t> bytes);

  // Creates or replaces the file with all of `bytes` (and the folders it needs).
  static std::error_code SaveFileOnDisk(std::string_view shortPath, std::span<const uint8_t> bytes);
  // All bytes of the file; none when it does not exist (not logged) or cannot be read (the
  // error logged, and set in `error` when given).
  static std::optional<std::vector<uint8_t>> LoadFileOnDisk(std::string_view shortPath,
                                                            std::error_code* error = nullptr);
  static bool CheckFileOnDisk(std::string_view shortPath);
  // Copies the file. The destination must not exist (callers delete it first): if it does,
  // file_exists and it is left as it is.
  static std::error_code CopyFile(std::string_view sourceShortPath, std::string_view desShortPath);
  // Deletes the file; a missing file is not an error.
  static std::error_code DeleteFile(std::string_view shortPath);
  // The persistent data folder + "/files/" + `shortPath` (plain text, not checked); empty
  // with no app linked.
  static std::string ConvertShortPathToFullPath(std::string_view shortPath);
};

}  // namespace Orvik::Common
