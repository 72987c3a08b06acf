/*
 * Runs an HTTPS server on loopback with a certificate made on the spot, then has the curl client
 * fetch a page from it. The request must finish as a connection error that mentions the
 * certificate and carries no body. The server listens on a second thread while the test thread
 * drives the client by polling.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/backend/net/curl_http_client.hpp"
#include "engine/log/log.hpp"

using namespace std::chrono_literals;

namespace {

// A certificate for 127.0.0.1 that signs itself: no authority vouches for it.
struct SelfSigned {
  // Both handles belong to this struct and are freed in its destructor, so copying is deleted: a
  // copy would free them twice.
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  SelfSigned() {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until an hour ahead, so the dates give no ground for refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equal to subject makes it self-issued. Signing comes last because the signature
    // covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  SelfSigned(const SelfSigned&) = delete;
  SelfSigned& operator=(const SelfSigned&) = delete;
};

}  // namespace

// Certificates are checked: a server whose certificate nobody vouches for is not talked to.
TEST(CurlTls, AnUntrustedCertificateIsAConnectionError) {
  SelfSigned identity;
  httplib::SSLServer server(identity.cert, identity.key);
  ASSERT_TRUE(server.is_valid());
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });
  for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);

  engine::Log log;
  engine::CurlHttpClient client(log);
  auto r = engine::HttpRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/hello");
  client.Send(r);
  auto end = std::chrono::steady_clock::now() + 10s;
  while (!r->isDone() && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  // Stop and join come before the assertions: a failed ASSERT returns at once, and destroying a
  // thread that is still joinable ends the process.
  server.stop();
  thread.join();
  ASSERT_TRUE(r->isDone());
  EXPECT_EQ(r->result(), engine::HttpResult::ConnectionError);
  EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
  EXPECT_TRUE(r->data().empty());
}
