# The HTTP tests run a server of their own on 127.0.0.1. Debian's cpp-httplib is a compiled
# library: its pkg-config flags select the TLS and compression options its classes were
# built with, so they must match.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${name} PRIVATE PkgConfig::CPP_HTTPLIB)
