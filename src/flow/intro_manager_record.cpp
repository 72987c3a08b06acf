/*
 * Loads the intro pictures from their stored record by field name.
 */
#include "flow/intro_manager_record.hpp"

#include "engine/store/record_reader.hpp"

void IntroManagerRecord::Read(engine::RecordReader& reader) { introImage = reader.GetSpriteList("introImage"); }
