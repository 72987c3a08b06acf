# Video decoding through FFmpeg (swresample is there for the audio track).
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
target_link_libraries(engine_backends PUBLIC PkgConfig::FFMPEG)
