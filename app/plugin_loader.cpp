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
  void* handle = nullptr;
  return Find(name, symbol, log, &handle);
}

void PluginLoader::Close(void* handle) {
#if defined(__SANITIZE_ADDRESS__)
  // LeakSanitizer cannot name the frames of an unloaded library, so the one-off allocations
  // of the libraries a module pulls in would pass for our leaks: kept loaded in those builds.
  (void)handle;
#else
  if (handle) dlclose(handle);
#endif
}

void* PluginLoader::Find(const std::string& name, const char* symbol, engine::Log& log, void** handle) {
  *handle = nullptr;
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
    void* h = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* e = dlerror();
      if (p.has_parent_path() || why.empty()) why = e ? e : "cannot load";
      continue;
    }
    if (void* f = dlsym(h, symbol)) {
      *handle = h;
      return f;
    }
    why = p.string() + " has no " + symbol;
    dlclose(h);
  }
  log.Error("Cannot load the " + name + " backend (" + file + "): " + (why.empty() ? "not found" : why));
  return nullptr;
}

}  // namespace kiblo
