#pragma once
#include <filesystem>
#include <string>

namespace engine {
class Log;
}

namespace kiblo {

// Loads a backend built as its own shared module (libkiblo-<name>.so) the first time it is
// needed, so its libraries (FFmpeg, curl and everything they pull in) cost nothing at
// start-up. Looked for next to the executable, then in ../lib/kiblo-eggs from it, then by
// name through the executable's run path (and LD_LIBRARY_PATH), then in /usr/lib/kiblo-eggs.
class PluginLoader {
 public:
  // Where the executable is; set once at start.
  static void SetExecutable(std::filesystem::path executable);
  // The address of `symbol` in the module, or null after an error line naming what failed.
  // The module stays loaded for good.
  static void* Find(const std::string& name, const char* symbol, engine::Log& log);
  // The same, also giving the module's handle, for a module that can be let go once
  // nothing it made is alive any more (Close).
  static void* Find(const std::string& name, const char* symbol, engine::Log& log, void** handle);
  static void Close(void* handle);
};

}  // namespace kiblo
