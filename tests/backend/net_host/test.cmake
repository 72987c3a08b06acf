# The HTTP tests run a server of their own on 127.0.0.1. Debian's cpp-httplib is a compiled
# library: its pkg-config flags select the TLS and compression options its classes were
# built with, so they must match. The TLS test makes its server's certificate with OpenSSL.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(TEST_LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
target_link_libraries(${name} PRIVATE PkgConfig::CPP_HTTPLIB PkgConfig::TEST_LIBCRYPTO)
