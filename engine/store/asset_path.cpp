/*
 * Pure string work on asset paths, without touching the file system. NormalizeAssetPath accepts
 * both separators, while the other two look only for "/" and so expect its output.
 */
#include "engine/store/asset_path.hpp"

#include <cctype>

namespace engine {

std::optional<std::string> NormalizeAssetPath(std::string_view path) {
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment == "..") return std::nullopt;
    // "a\.//b" splits into "a", ".", "" and "b", and gives "a/b".
    if (!segment.empty() && segment != ".") {
      if (!out.empty()) out += '/';
      out += segment;
    }
    start = end + 1;
  }
  return out;
}

std::string AssetNameOf(std::string_view path, bool hasExtension) {
  size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (hasExtension) {
    size_t dot = name.find_last_of('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar". A leading dot belongs to the name, so
    // ".png" stays whole.
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  }
  return std::string(name);
}

std::string AssetExtensionOf(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext(name.substr(dot));
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace engine
