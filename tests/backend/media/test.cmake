# The mixing tests play the game's own Ogg Vorbis sounds.
target_compile_definitions(${name} PRIVATE KIBLO_CONTENT="${PROJECT_SOURCE_DIR}/content")
