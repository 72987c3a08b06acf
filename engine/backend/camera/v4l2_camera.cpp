/*
 * Finds cameras by scanning a folder for video nodes and asking the driver behind each what it can
 * do. devices() rebuilds `nodes_`, which maps each shown name to its path, and CreateSource looks
 * a name up there to build a source.
 */
#include "engine/backend/camera/v4l2_camera.hpp"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/backend/camera/v4l2_source.hpp"

namespace engine {

namespace {

// Trailing number of "videoN", for ordering video2 before video10; -1 when not a video node.
int NodeNumber(const std::string& name) {
  if (!name.starts_with("video") || name.size() == 5) return -1;
  int n = 0;
  for (size_t i = 5; i < name.size(); ++i) {
    // The bound stops a long run of digits before `n` can overflow.
    if (name[i] < '0' || name[i] > '9' || n > 100000) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// The card name of a node that can capture pictures; empty otherwise.
std::string CaptureName(const std::filesystem::path& node) {
  int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  v4l2_capability cap{};
  int r;
  do {
    r = ::ioctl(fd, VIDIOC_QUERYCAP, &cap);
  } while (r < 0 && errno == EINTR);
  ::close(fd);
  if (r < 0) return {};
  // `capabilities` covers the whole device, which may own several nodes; `device_caps`, where the
  // driver fills it in, tells what this node alone can do.
  uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & (V4L2_CAP_READWRITE | V4L2_CAP_STREAMING))) return {};
  // The length is bounded in case the name fills the field with no ending zero.
  std::string name(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
  return name.empty() ? node.filename().string() : name;
}

}  // namespace

V4l2Camera::V4l2Camera(Log& log, std::filesystem::path device_folder)
    : CameraSystem(log), folder_(std::move(device_folder)) {}

std::vector<WebCamDevice> V4l2Camera::devices() {
  std::vector<std::pair<int, std::filesystem::path>> nodes;
  std::error_code ec;
  // An error, such as a missing folder, ends the scan and keeps the nodes found so far.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    int n = NodeNumber(it->path().filename().string());
    if (n >= 0) nodes.emplace_back(n, it->path());
  }
  std::sort(nodes.begin(), nodes.end());

  std::vector<std::pair<std::string, std::filesystem::path>> found;
  for (const auto& [n, path] : nodes) {
    std::string name = CaptureName(path);
    if (!name.empty()) found.emplace_back(std::move(name), path);
  }
  nodes_.clear();
  std::vector<WebCamDevice> list;
  for (const auto& [name, path] : found) {
    // Cameras of the same name all get their path added, so two called "Cam" become "Cam
    // (/dev/video0)" and "Cam (/dev/video2)" and keep separate keys in `nodes_`.
    bool shared = std::count_if(found.begin(), found.end(), [&](const auto& f) { return f.first == name; }) > 1;
    std::string shown = shared ? name + " (" + path.string() + ")" : name;
    nodes_[shown] = path;
    list.push_back({shown, true});
  }
  return list;
}

std::unique_ptr<WebCamSource> V4l2Camera::CreateSource(const std::string& device, int width, int height, int fps) {
  // An unknown name sets off one fresh scan, which covers a call made before devices() and a
  // camera plugged in since.
  if (!nodes_.count(device)) devices();
  auto it = nodes_.find(device);
  if (it == nodes_.end()) return nullptr;
  return std::make_unique<V4l2Source>(it->second, width, height, fps, log());
}

}  // namespace engine
