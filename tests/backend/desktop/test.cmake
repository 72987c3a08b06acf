# The desktop run's own rules (settings, window memory, kiosk, pause) live in the
# executable's library.
target_link_libraries(${name} PRIVATE kiblo_app)
