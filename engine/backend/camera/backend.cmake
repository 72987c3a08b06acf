# Capture devices through libv4l2, which converts their formats to RGB.
pkg_check_modules(LIBV4L2 REQUIRED IMPORTED_TARGET libv4l2)
target_link_libraries(engine_backends PUBLIC PkgConfig::LIBV4L2)
