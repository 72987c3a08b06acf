# The device identifier is a keyed hash (HMAC-SHA256) from Nettle, a small library the media
# and network libraries load anyway: OpenSSL's libcrypto comes only with the HTTP module.
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
target_link_libraries(engine_backends PUBLIC PkgConfig::NETTLE)
