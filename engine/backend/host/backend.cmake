# The device identifier is a keyed hash (HMAC-SHA256) from OpenSSL's libcrypto.
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
target_link_libraries(engine_backends PUBLIC PkgConfig::LIBCRYPTO)
