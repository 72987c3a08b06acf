/*
 * Runs HTTP requests on one libcurl multi handle, which moves forward only when Poll is called.
 * Send wraps a request in a Transfer, which owns the easy handle, the header list and the received
 * data, and queues a request that cannot be set up for Poll to fail. Poll delivers those failures,
 * drops abandoned transfers, lets curl work, finishes what has completed and reports progress on
 * the rest. Requests are held weakly, so letting go of one cancels its transfer. An easy handle
 * has to leave the multi handle before its Transfer is destroyed.
 */
#include "engine/backend/net/curl_http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/log/log.hpp"

namespace engine {

namespace {

// Several clients may be created, even on different threads; the flag makes the process-wide
// set-up run once, before the first handle.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns a copy, since header text is curl's and is valid only during the callback.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

// One transfer in flight. Its address is handed to curl's callbacks, so it is only ever
// held by unique_ptr and never moved.
struct Transfer {
  std::weak_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  // curl writes its detailed message here while the transfer runs, so the buffer must live as long
  // as the easy handle. Left empty, curl_easy_strerror supplies the text instead.
  char error[CURL_ERROR_SIZE] = {};
  std::vector<uint8_t> body;
  HttpHeaders headers;
  std::string status_line;
  std::size_t max_body = 0;
  // Tells our own abort in OnBody from other write errors when Finish picks the result.
  bool too_large = false;
  bool setup_failed = false;

  ~Transfer() {
    // The easy handle goes first because it still points at the header list.
    if (easy) curl_easy_cleanup(easy);
    if (header_list) curl_slist_free_all(header_list);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    // With a limit of 1000 bytes, a body of exactly 1000 passes; 900 held and 200 arriving ends
    // the transfer without storing the 200.
    if (t->body.size() + n > t->max_body) {
      t->too_large = true;
      return 0;  // makes curl end the transfer with a write error
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
  }

  // curl passes one complete header line per call, not null-terminated, so the length bounds the
  // view. The blank line that ends the headers has no colon and is skipped.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
      // A new answer (after a redirect or a 100 Continue): forget the previous one's fields.
      t->status_line = Trim(line);
      t->headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      // Only the first colon separates, so a value such as "10:30" stays whole. Repeated fields
      // become separate entries in the order received.
      t->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    // A count other than the one received would make curl abort the transfer.
    return n;
  }
};

struct CurlHttpClient::Impl {
  Log& log;
  Options options;
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;
  // Requests that could not be started; they fail at the next poll, never inside Send.
  std::vector<std::pair<std::weak_ptr<HttpRequest>, std::string>> failed_to_start;

  Impl(Log& l, Options o) : log(l), options(std::move(o)) {
    GlobalInit();
    multi = curl_multi_init();
    if (!multi) log.Error("HTTP: libcurl could not be initialised; every request will fail");
  }

  ~Impl() {
    // Requests still alive get a final answer, so nobody is left waiting on a client that is gone.
    for (auto& t : transfers) {
      if (multi) curl_multi_remove_handle(multi, t->easy);
      if (auto r = t->request.lock()) r->Finish({HttpResult::ConnectionError, 0, "HTTP client shut down", {}, {}});
    }
    transfers.clear();
    for (auto& [weak, why] : failed_to_start) {
      if (auto r = weak.lock()) r->Finish({HttpResult::ConnectionError, 0, why, {}, {}});
    }
    // Comes last, after the easy handles have been removed and cleaned up.
    if (multi) curl_multi_cleanup(multi);
  }

  bool Setup(Transfer& t, const HttpRequest& r, const std::string& ca_file) {
    CURL* e = t.easy;
    bool ok = true;
    // After the first option that fails the rest are skipped, and the failure reaches the caller
    // through the final return.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK; };
    set(CURLOPT_URL, r.url().c_str());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, t.error);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Stated, not relied on as a default: certificates and host names are always checked.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // A file of trusted certificates for this request alone (curl copies the text).
    if (!ca_file.empty()) set(CURLOPT_CAINFO, ca_file.c_str());
    set(CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimit);
    set(CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    set(CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    // Seconds to milliseconds: 2.5 becomes 2500. At zero or below no limit is set on the whole
    // transfer, leaving the connect and low-speed settings.
    if (r.timeout() > 0) set(CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout() * 1000));
    set(CURLOPT_USERAGENT, options.userAgent.c_str());
    set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
    switch (r.method()) {
      case HttpMethod::Get:
        set(CURLOPT_HTTPGET, 1L);
        break;
      case HttpMethod::Post:
      case HttpMethod::Put:
        // The size first, so COPYPOSTFIELDS copies exactly the body, zero bytes included.
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body().size()));
        set(CURLOPT_COPYPOSTFIELDS, r.body().empty() ? "" : reinterpret_cast<const char*>(r.body().data()));
        // A PUT is set up like a POST with the method name replaced, so both share the body
        // handling.
        if (r.method() == HttpMethod::Put) set(CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    }
    bool has_expect = false;
    for (const auto& [name, value] : r.headers()) {
      // A line break would begin another header line in the request, and a colon would end the
      // name early. The request is still sent, without this header.
      if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
          value.find_first_of("\r\n") != std::string::npos) {
        log.Warning("HTTP: header \"" + name + "\" is malformed and was not sent");
        continue;
      }
      if (HeaderNameEquals(name, "Expect")) has_expect = true;
      // In curl's notation "Name;" sends a header with an empty value, while "Name:" removes the
      // header, which is how "Expect:" works below.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      curl_slist* next = curl_slist_append(t.header_list, line.c_str());
      // On failure the list built so far still belongs to t, whose destructor frees it.
      if (!next) return false;
      t.header_list = next;
    }
    // No "Expect: 100-continue" round trip for larger bodies.
    if (!has_expect && r.method() != HttpMethod::Get) {
      curl_slist* next = curl_slist_append(t.header_list, "Expect:");
      if (!next) return false;
      t.header_list = next;
    }
    // curl keeps the pointer and does not copy the list, so the list must last as long as the
    // transfer.
    if (t.header_list) set(CURLOPT_HTTPHEADER, t.header_list);
    return ok;
  }

  // Turns curl's result into a response and hands it to the request, if someone still holds it.
  // Headers received before a failure are passed on as well.
  void Finish(Transfer& t, CURLcode code) {
    auto request = t.request.lock();
    if (!request) return;
    HttpResponse r;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    r.headers = std::move(t.headers);
    if (code == CURLE_OK) {
      r.body = std::move(t.body);
      // To curl a 404 is a completed transfer. Statuses from 400 up become ProtocolError, with the
      // body still delivered; a 304 counts as Success.
      if (status >= 400) {
        r.result = HttpResult::ProtocolError;
        r.error = t.status_line.empty() ? "HTTP " + std::to_string(status) : t.status_line;
      } else {
        r.result = HttpResult::Success;
      }
    } else if (t.too_large || code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_FILESIZE_EXCEEDED) {
      // An answer did arrive but could not be used, which sets this apart from a connection error.
      r.result = HttpResult::DataProcessingError;
      r.error = t.too_large ? "Answer larger than " + std::to_string(options.maxBodyBytes) + " bytes"
                            : std::string(t.error[0] ? t.error : curl_easy_strerror(code));
    } else {
      r.result = HttpResult::ConnectionError;
      r.error = t.error[0] ? t.error : curl_easy_strerror(code);
    }
    request->Finish(std::move(r));
  }

  static float Progress(CURL* easy) {
    curl_off_t length = -1, got = 0;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &got);
    if (length <= 0) return 0;  // unknown until the headers arrive
    // 250 of 1000 bytes gives 0.25; the cap holds the result at 1 if more arrives than was
    // announced.
    return std::min(1.0f, static_cast<float>(static_cast<double>(got) / static_cast<double>(length)));
  }
};

CurlHttpClient::CurlHttpClient(Log& log) : CurlHttpClient(log, Options{}) {}
CurlHttpClient::CurlHttpClient(Log& log, Options options) : impl_(std::make_unique<Impl>(log, std::move(options))) {}
// Defined here because destroying impl_ needs the complete Impl type, which the header only
// declares.
CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
  if (!request) return;
  // MarkSent refuses a second send, so one request cannot feed two transfers.
  if (!request->MarkSent()) {
    impl_->log.Warning("HTTP request sent twice, ignored: " + request->url());
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->max_body = impl_->options.maxBodyBytes;
  // Without a multi handle there is no easy handle either, and the request takes the failure path
  // below.
  t->easy = impl_->multi ? curl_easy_init() : nullptr;
  // Joining the multi handle is the last step, so on failure t can be destroyed on return without
  // being removed from it.
  if (!t->easy || !impl_->Setup(*t, *request, CaFileFor(*request).string()) || curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
    std::string why = t->error[0] ? t->error : "The request could not be set up";
    impl_->log.Error("HTTP: " + why + ": " + request->url());
    impl_->failed_to_start.emplace_back(request, why);
    return;
  }
  impl_->transfers.push_back(std::move(t));
}

void CurlHttpClient::Poll() {
  Impl& m = *impl_;
  for (auto& [weak, why] : m.failed_to_start) {
    if (auto r = weak.lock()) r->Finish({HttpResult::ConnectionError, 0, why, {}, {}});
  }
  m.failed_to_start.clear();
  if (!m.multi || m.transfers.empty()) return;

  // Abandoned first, so their sockets close before more data is read for them.
  std::erase_if(m.transfers, [&](const std::unique_ptr<Transfer>& t) {
    auto r = t->request.lock();
    // A request that is already done needs no more data, so its transfer is dropped just like one
    // whose owner has let go.
    if (r && !r->isDone()) return false;
    curl_multi_remove_handle(m.multi, t->easy);
    return true;
  });

  int running = 0;
  // Does the work that is ready now and returns without waiting for the network.
  CURLMcode mc = curl_multi_perform(m.multi, &running);
  if (mc != CURLM_OK) m.log.Error(std::string("HTTP: ") + curl_multi_strerror(mc));

  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(m.transfers.begin(), m.transfers.end(),
                           [&](const std::unique_ptr<Transfer>& t) { return t->easy == msg->easy_handle; });
    if (it == m.transfers.end()) continue;
    // Copied first, because removing the handle invalidates msg.
    CURLcode code = msg->data.result;
    curl_multi_remove_handle(m.multi, (*it)->easy);
    // Must come before the erase, which destroys the Transfer whose body and headers are moved out
    // here.
    m.Finish(**it, code);
    m.transfers.erase(it);
  }

  for (auto& t : m.transfers) {
    if (auto r = t->request.lock()) {
      long status = 0;
      // Stays 0 until a status line has arrived.
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      r->ReportProgress(Impl::Progress(t->easy), status);
    }
  }
}

// Queued failures count until the next Poll, so a caller that polls until this is zero also gets
// those delivered.
std::size_t CurlHttpClient::activeCount() const { return impl_->transfers.size() + impl_->failed_to_start.size(); }

}  // namespace engine
