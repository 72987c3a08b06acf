# The device identifier is a keyed hash (HMAC-SHA256) from Nettle, the hash library GnuTLS is
# built on: the TLS stack the HTTP module loads anyway, so no second one is mapped.
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
target_link_libraries(engine_backends PUBLIC PkgConfig::NETTLE)
