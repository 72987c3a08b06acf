#pragma once

namespace engine {
class ResourceStore;
}

// Registers the record types the egg screen reads ("SpriteSheetSO"); types already
// registered are left as they are, so calling it again is harmless.
void RegisterGameplayRecords(engine::ResourceStore& store);
