/*
 * Creates an EC key and a certificate signed with it through OpenSSL, and stores both as PEM
 * files. EnsureFiles builds the whole certificate in memory first and touches the disk last.
 * Failures go through Check, which throws, while unique_ptr deleters release the OpenSSL objects
 * and files they hold.
 */
#include "self_signed_identity.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace kiblo::zubo {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct FileClose {
  void operator()(FILE* file) const { std::fclose(file); }
};

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("certificate: ") + what + " failed");
}

// The certificate is passed as both issuer and subject, so "hash" is worked out from its own
// public key; the key must therefore be set first. X509_add_ext stores a copy, so the extension is
// freed before the result is checked.
void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "extension");
  const int added = X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
  Check(added == 1, "extension");
}

}  // namespace

void SelfSignedIdentity::EnsureFiles(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
  // If just one file is missing both are made anew, since a key fits only the certificate made
  // with it.
  if (std::filesystem::exists(certFile) && std::filesystem::exists(keyFile)) return;
  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key generation");
  std::unique_ptr<X509, CertFree> cert(X509_new());
  Check(cert != nullptr, "X509_new");
  // The field counts from zero: 2 means X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  unsigned char serial[8];
  std::FILE* random = std::fopen("/dev/urandom", "rb");
  Check(random != nullptr && std::fread(serial, 1, sizeof serial, random) == sizeof serial, "serial");
  std::fclose(random);
  // Clears the sign bit (0xff becomes 0x7f), so the number fits eight DER bytes without a leading
  // zero.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  Check(number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get())) != nullptr, "serial");
  BN_free(number);
  // Starts an hour back, for clients whose clock runs behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 10L * 365 * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Kiblo development"),
                             -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                             0);
  X509_set_issuer_name(cert.get(), name);
  // It is its own authority: a client given this file as its trust anchor accepts it.
  AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
  AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(cert.get(), NID_subject_key_identifier, "hash");
  AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
  // Signing comes last because the signature covers the fields set above.
  Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");

  std::filesystem::create_directories(keyFile.parent_path().empty() ? "." : keyFile.parent_path());
  std::filesystem::create_directories(certFile.parent_path().empty() ? "." : certFile.parent_path());
  // Opened with open, as fopen cannot give the mode: a new key file has 0600 from the start.
  const int fd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Check(fd >= 0, "opening the key file");
  std::unique_ptr<FILE, FileClose> keyOut(fdopen(fd, "w"));
  // Without a stream the descriptor still belongs to this function.
  if (!keyOut) ::close(fd);
  Check(keyOut != nullptr, "opening the key file");
  Check(PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1, "writing the key");
  std::unique_ptr<FILE, FileClose> certOut(std::fopen(certFile.c_str(), "w"));
  Check(certOut != nullptr, "opening the certificate file");
  Check(PEM_write_X509(certOut.get(), cert.get()) == 1, "writing the certificate");
}

}  // namespace kiblo::zubo
