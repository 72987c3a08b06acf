# Sound through SDL_mixer.
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
target_link_libraries(engine_backends PUBLIC PkgConfig::SDL2_MIXER)
