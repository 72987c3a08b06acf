#pragma once
#include <string>
#include <vector>

namespace engine {

// Starts `argv[0]`, looked up in PATH, with exactly these arguments: no shell, so nothing
// in them is interpreted. Its input is /dev/null; it is reaped when it ends and never
// waited for. False, with the reason in `error`, when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace engine
