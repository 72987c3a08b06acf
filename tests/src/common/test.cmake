# The downloads are tested once through the real curl client against a server of the test's
# own on 127.0.0.1 (Debian's cpp-httplib, a compiled library: its pkg-config flags match
# the options its classes were built with).
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${name} PRIVATE engine_backends PkgConfig::CPP_HTTPLIB)
