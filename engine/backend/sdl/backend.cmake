# Window, drawing and input through SDL2; text through SDL2_ttf.
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
target_link_libraries(engine_backends PUBLIC PkgConfig::SDL2_TTF)
