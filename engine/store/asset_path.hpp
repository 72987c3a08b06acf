#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Asset paths are relative to the content folder with "/" separators. Normalising turns
// "\" into "/", drops empty and "." segments, and refuses ".." (nothing outside the folder
// is an asset). The root folder is the empty path.
std::optional<std::string> NormalizeAssetPath(std::string_view path);

// The last segment of a path, without its extension when `hasExtension`
// ("_ItemsSO/Food/Ice cream.png" gives "Ice cream").
std::string AssetNameOf(std::string_view path, bool hasExtension);

// The extension of the last segment with its dot, lower case (".png"); empty when none.
std::string AssetExtensionOf(std::string_view path);

}  // namespace engine
