/*
 * Adds the menu's two record types to a resource store, testing each name separately so that one
 * already present does not stop the other.
 */
#include "scenes/main_menu_record_types.hpp"

#include "engine/store/resource_store.hpp"
#include "flow/intro_manager_record.hpp"
#include "flow/video_controller_record.hpp"

void MainMenuRecordTypes::Register(engine::ResourceStore& store) {
  if (!store.HasRecordType("IntroManager")) store.RegisterRecordType<IntroManagerRecord>("IntroManager");
  if (!store.HasRecordType("VideoController")) store.RegisterRecordType<VideoControllerRecord>("VideoController");
}
