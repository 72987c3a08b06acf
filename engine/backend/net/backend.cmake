# HTTP through libcurl's multi interface.
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(engine_backends PUBLIC PkgConfig::LIBCURL)
