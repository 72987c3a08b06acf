# The parental gate's picture is drawn through the software renderer.
target_link_libraries(${name} PRIVATE engine_backends)
