# The in-house network's tests sit one folder down, in a program of their own. Its
# end-to-end tests drive the real curl client against the local ad server, run in process
# on 127.0.0.1.
file(GLOB zubo_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ads/zubo/*.cpp)
kiblo_test(game_ads_zubo_test SOURCES ${zubo_sources} LIBS kiblo_game engine_backends kiblo_zubo_server)
target_compile_definitions(game_ads_zubo_test PRIVATE
  KIBLO_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
  KIBLO_ZUBO_CREATIVES_DIR="${PROJECT_SOURCE_DIR}/tools/zubo_server/creatives")

# The offer dialog's picture is drawn by the software renderer.
target_link_libraries(${name} PRIVATE engine_backends)
