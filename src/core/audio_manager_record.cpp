/*
 * Reads the "sounds" list in content order, handing each entry to Sound::Read.
 */
#include "core/audio_manager_record.hpp"

#include "engine/store/record_reader.hpp"

void AudioManagerRecord::Read(engine::RecordReader& reader) {
  sounds = reader.GetObjectList("sounds", [](engine::RecordReader& entry) { return Sound::Read(entry); });
}
