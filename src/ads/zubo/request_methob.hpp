#pragma once

namespace Orvik::Ads {

// The HTTP method of a request to the in-house server, sent by its name; the client only
// ever posts.
enum class RequestMethob { POST = 0, GET = 1, PUT = 2 };

}  // namespace Orvik::Ads
