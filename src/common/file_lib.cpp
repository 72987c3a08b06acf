#include "common/file_lib.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/app_link.hpp"
#include "common/safe_path.hpp"
#include "engine/app/app.hpp"
#include "engine/host/host.hpp"
#include "engine/image/sprite.hpp"
#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/http_request.hpp"
#include "engine/scene/component.hpp"
#include "engine/store/atomic_file.hpp"
#include "engine/store/image_codec.hpp"

namespace Orvik::Common {

namespace {

using engine::HttpRequest;
using engine::HttpResult;

constexpr float kPixelsPerUnit = 100;  // the engine's default

void LogError(const std::string& line) {
  if (auto* app = AppLink::app()) app->log().Error(line);
}

std::string Refusal(std::string_view shortPath) {
  return "refused \"" + std::string(shortPath) + "\": a short path must stay inside the file area";
}

// The linked app, when it has a persistent data folder to hold the file area.
engine::App* AreaOwner() {
  engine::App* app = AppLink::app();
  return app && !app->host().persistentDataPath().empty() ? app : nullptr;
}

// The full path of a short path that stays inside the file area; empty when there is no
// file area or the short path would leave it (logged as "FileLib: " + the refusal when `log`).
std::filesystem::path Resolve(std::string_view shortPath, bool log = true) {
  engine::App* app = AreaOwner();
  if (!app) return {};
  if (!SafePath::StaysInside(shortPath)) {
    if (log) app->log().Error("FileLib: " + Refusal(shortPath));
    return {};
  }
  return FileLib::ConvertShortPathToFullPath(shortPath);
}

// Why Resolve gave nothing.
std::error_code Unresolved() {
  return AreaOwner() ? std::make_error_code(std::errc::invalid_argument)
                     : std::make_error_code(std::errc::no_such_file_or_directory);
}

// The folders a file of the area needs (the area itself included).
void MakeFolders(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
}

// A GET sent through the linked app's client. Without one the request ends at once as a
// connection error.
std::shared_ptr<HttpRequest> Send(const std::string& url) {
  auto request = HttpRequest::Get(url);
  engine::App* app = AppLink::app();
  if (app && app->http()) {
    app->http()->Send(request);
  } else {
    request->Finish({HttpResult::ConnectionError, 0, "no HTTP client", {}, {}});
  }
  return request;
}

// Reports progress every frame, the first in the frame the request was sent, until it is
// done. A request done before it was ever polled still waits a frame, so completions never
// run inside the call that started the download.
engine::Routine AwaitDone(std::shared_ptr<HttpRequest> request, FileLib::ProgressCallback onProgress) {
  if (request->isDone()) co_await engine::NextFrame();
  while (!request->isDone()) {
    if (onProgress) onProgress(request->downloadProgress());
    co_await engine::NextFrame();
  }
}

// Writes through the atomic writer; the error logged as `prefix` + what failed.
std::error_code WriteWhole(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                           const std::string& prefix) {
  MakeFolders(file);
  auto written = engine::AtomicFile::Write(file, bytes);
  if (!written) {
    LogError(prefix + "cannot write " + file.string() + ": " + written.step + " failed (" +
             written.error.message() + ")");
  }
  return written.error;
}

}  // namespace

void FileLib::DownloadText(engine::Component& mono, std::string URL, TextCallback onComplete,
                           ProgressCallback onProgress) {
  mono.StartRoutine(DownloadTextIE(std::move(URL), std::move(onComplete), std::move(onProgress)));
}

engine::Routine FileLib::DownloadTextIE(std::string URL, TextCallback onComplete, ProgressCallback onProgress) {
  auto request = Send(URL);
  co_await AwaitDone(request, std::move(onProgress));
  if (request->result() != HttpResult::Success) {
    LogError("Error: " + request->error());
    if (onComplete) onComplete(false, std::nullopt);
    co_return;
  }
  if (onComplete) onComplete(true, request->text());
}

void FileLib::DownloadTexture(engine::Component& mono, std::string imageURL, SpriteCallback onComplete,
                              ProgressCallback onProgress) {
  mono.StartRoutine(DownloadTextureIE(std::move(imageURL), std::move(onComplete), std::move(onProgress)));
}

engine::Routine FileLib::DownloadTextureIE(std::string imageURL, SpriteCallback onComplete,
                                           ProgressCallback onProgress) {
  auto request = Send(imageURL);
  co_await AwaitDone(request, std::move(onProgress));
  std::string error;
  std::shared_ptr<engine::Texture> texture;
  if (request->result() != HttpResult::Success) {
    error = request->error();
  } else {
    texture = engine::DecodeImage(request->data(), &error);
  }
  if (!texture) {
    LogError("Error: " + error);
    if (onComplete) onComplete(false, nullptr);
    co_return;
  }
  if (onComplete) onComplete(true, engine::Sprite::FromTexture(std::move(texture), {0, 0}, kPixelsPerUnit));
}

void FileLib::DownloadAndSaveVideo(engine::Component& mono, std::string videoURL, std::string shortPath,
                                   PathCallback onComplete, ProgressCallback onProgress) {
  mono.StartRoutine(
      DownloadAndSaveVideoIE(std::move(videoURL), std::move(shortPath), std::move(onComplete), std::move(onProgress)));
}

engine::Routine FileLib::DownloadAndSaveVideoIE(std::string videoURL, std::string shortPath, PathCallback onComplete,
                                                ProgressCallback onProgress) {
  const auto file = Resolve(shortPath, false);
  if (file.empty()) {
    // Nothing is fetched for a file that could not be kept.
    LogError("Error: " + (AreaOwner() ? Refusal(shortPath) : std::string("no file area")));
    co_await engine::NextFrame();
    if (onComplete) onComplete(false, std::nullopt);
    co_return;
  }
  auto request = Send(videoURL);
  co_await AwaitDone(request, std::move(onProgress));
  // Only a whole answer is kept: a body cut short or refused would be a broken video
  // under a name that reads as downloaded.
  if (request->result() != HttpResult::Success) {
    LogError("Error: " + request->error());
    if (onComplete) onComplete(false, std::nullopt);
    co_return;
  }
  if (WriteWhole(file, request->data(), "Error: ")) {
    if (onComplete) onComplete(false, std::nullopt);
    co_return;
  }
  if (onComplete) onComplete(true, file.string());
}

std::vector<uint8_t> FileLib::ConvertSpriteToBytes(const engine::Sprite& sp) {
  if (!sp.texture) return {};
  return engine::EncodePng(*sp.texture);
}

std::shared_ptr<engine::Sprite> FileLib::ConvertBytesToSprite(std::span<const uint8_t> bytes) {
  std::string error;
  auto texture = engine::DecodeImage(bytes, &error);
  if (!texture) {
    LogError("FileLib: the bytes are not an image we can read (" + error + ")");
    return nullptr;
  }
  return engine::Sprite::FromTexture(std::move(texture), {0, 0}, kPixelsPerUnit);
}

std::error_code FileLib::SaveFileOnDisk(std::string_view shortPath, std::span<const uint8_t> bytes) {
  const auto file = Resolve(shortPath);
  if (file.empty()) return Unresolved();
  return WriteWhole(file, bytes, "FileLib: ");
}

std::optional<std::vector<uint8_t>> FileLib::LoadFileOnDisk(std::string_view shortPath, std::error_code* error) {
  auto fail = [&](std::error_code ec) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = ec;
    return std::nullopt;
  };
  if (error) error->clear();
  const auto file = Resolve(shortPath);
  if (file.empty()) return fail(Unresolved());
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::error_code ec(errno, std::generic_category());
    if (errno != ENOENT && errno != ENOTDIR) {
      LogError("FileLib: cannot read " + file.string() + " (" + ec.message() + ")");
    }
    return fail(ec);
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::error_code ec(errno, std::generic_category());
      ::close(fd);
      LogError("FileLib: cannot read " + file.string() + " (" + ec.message() + ")");
      return fail(ec);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool FileLib::CheckFileOnDisk(std::string_view shortPath) {
  const auto file = Resolve(shortPath);
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::error_code FileLib::CopyFile(std::string_view sourceShortPath, std::string_view desShortPath) {
  const auto source = Resolve(sourceShortPath);
  const auto destination = source.empty() ? source : Resolve(desShortPath);
  if (source.empty() || destination.empty()) return Unresolved();
  MakeFolders(destination);
  auto copied = engine::AtomicFile::Copy(source, destination, false);
  if (!copied) {
    LogError("FileLib: cannot copy " + source.string() + " to " + destination.string() + ": " + copied.step +
             " failed (" + copied.error.message() + ")");
  }
  return copied.error;
}

std::error_code FileLib::DeleteFile(std::string_view shortPath) {
  const auto file = Resolve(shortPath);
  if (file.empty()) return Unresolved();
  if (::unlink(file.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return {};
  std::error_code ec(errno, std::generic_category());
  LogError("FileLib: cannot delete " + file.string() + " (" + ec.message() + ")");
  return ec;
}

std::string FileLib::ConvertShortPathToFullPath(std::string_view shortPath) {
  engine::App* app = AppLink::app();
  if (!app) return {};
  return app->host().persistentDataPath().string() + "/files/" + std::string(shortPath);
}

}  // namespace Orvik::Common
