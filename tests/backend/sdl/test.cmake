# The script and command-line tests use the executable's library; one test runs the
# executable itself, headless, with no display.
target_link_libraries(${name} PRIVATE kiblo_app)
add_dependencies(${name} kiblo-eggs)
target_compile_definitions(${name} PRIVATE KIBLO_EXE="$<TARGET_FILE:kiblo-eggs>"
  KIBLO_CONTENT="${PROJECT_SOURCE_DIR}/content" KIBLO_SCRIPTS="${PROJECT_SOURCE_DIR}/tests/scripts")
