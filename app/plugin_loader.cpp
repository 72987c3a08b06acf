#include "app/plugin_loader.hpp"

#include <dlfcn.h>

#include <system_error>
#include <vector>

#include "engine/log/log.hpp"

namespace kiblo {

namespace {
std::filesystem::path& ExecutableDir() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

void PluginLoader::SetExecutable(std::filesystem::path executable) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::weakly_canonical(executable, ec);
  ExecutableDir() = (ec ? executable : exe).parent_path();
}

void* PluginLoader::Find(const std::string& name, const char* symbol, engine::Log& log) {
  std::string file = "libkiblo-" + name + ".so";
  std::vector<std::filesystem::path> places;
  if (!ExecutableDir().empty()) {
    places.push_back(ExecutableDir() / file);
    places.push_back(ExecutableDir() / ".." / "lib" / "kiblo-eggs" / file);
  }
  // The bare name goes through the executable's run path (installed: ../lib/kiblo-eggs).
  places.push_back(file);
  places.push_back(std::filesystem::path("/usr/lib/kiblo-eggs") / file);
  std::string why;
  std::error_code ec;
  for (const auto& p : places) {
    if (p.has_parent_path() && !std::filesystem::exists(p, ec)) continue;
    // Never closed: objects it made live until the process ends.
    void* handle = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* e = dlerror();
      if (p.has_parent_path() || why.empty()) why = e ? e : "cannot load";
      continue;
    }
    if (void* f = dlsym(handle, symbol)) return f;
    why = p.string() + " has no " + symbol;
  }
  log.Error("Cannot load the " + name + " backend (" + file + "): " + (why.empty() ? "not found" : why));
  return nullptr;
}

}  // namespace kiblo
