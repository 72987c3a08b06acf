# Video decoding through FFmpeg (swresample is there for the audio track), and through
# OpenH264 for plain H.264 MP4 files.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
pkg_check_modules(OPENH264 REQUIRED IMPORTED_TARGET openh264)
target_link_libraries(engine_backends PUBLIC PkgConfig::FFMPEG PkgConfig::OPENH264)
