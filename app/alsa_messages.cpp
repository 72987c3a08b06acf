#include "app/alsa_messages.hpp"

#include <dlfcn.h>

namespace kiblo {

namespace {
// ALSA's error handler type: file, line, function, error number, printf format and its values.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Drop(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void AlsaMessages::Silence() {
  static const bool done = [] {
    // Never closed: the handler must stay set while the library is in use.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return false;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(Drop);
    return true;
  }();
  (void)done;
}

}  // namespace kiblo
