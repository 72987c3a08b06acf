# The desktop run's own rules (settings, window memory, kiosk, pause) live in the
# executable's library.
target_link_libraries(${name} PRIVATE kiblo_app)
# One test runs the executable with a window on SDL's offscreen driver.
add_dependencies(${name} kiblo-eggs)
target_compile_definitions(${name} PRIVATE KIBLO_EXE="$<TARGET_FILE:kiblo-eggs>"
  KIBLO_CONTENT="${PROJECT_SOURCE_DIR}/content")
