# The script and command-line tests use the executable's library; one test runs the
# executable itself, headless, with no display.
target_link_libraries(${name} PRIVATE kiblo_app)
add_dependencies(${name} kiblo-eggs)
target_compile_definitions(${name} PRIVATE KIBLO_EXE="$<TARGET_FILE:kiblo-eggs>"
  KIBLO_CONTENT="${PROJECT_SOURCE_DIR}/content" KIBLO_SCRIPTS="${PROJECT_SOURCE_DIR}/tests/scripts")
# The parents' script and the privacy report run the game against the local ad server, and
# keep their screenshots in the test output folder.
add_dependencies(${name} kiblo-zubo-server)
pkg_check_modules(KIBLO_SDL_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${name} PRIVATE PkgConfig::KIBLO_SDL_TEST_HTTPLIB)
target_compile_definitions(${name} PRIVATE KIBLO_ZUBO_SERVER="$<TARGET_FILE:kiblo-zubo-server>"
  KIBLO_ZUBO_CREATIVES="${PROJECT_SOURCE_DIR}/tools/zubo_server/creatives"
  KIBLO_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output")
