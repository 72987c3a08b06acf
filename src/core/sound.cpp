/*
 * Builds a Sound from content, leaving source empty for AudioManager::Awake to fill.
 */
#include "core/sound.hpp"

#include "core/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/store/record_reader.hpp"

Sound Sound::Read(engine::RecordReader& reader) {
  Sound s;
  s.name = reader.GetString("name");
  s.clip = reader.GetAudio("clip");
  s.output = AudioMixer::Group(reader.GetString("output"));
  // An entry without a volume plays at 1, not silently.
  s.volume = reader.GetFloat("volume", 1);
  s.loop = reader.GetBool("loop");
  return s;
}
