# Sound: our mixer over SDL2's audio device; Ogg Vorbis through libvorbisfile.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile ogg)
target_link_libraries(engine_backends PUBLIC PkgConfig::VORBISFILE)
