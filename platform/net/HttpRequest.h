#pragma once
// One HTTP request as the client takes it. Texts are GBK bytes: bytes of
// the URL that may not stand in a URL are percent-encoded on the way out
// (EncodeUrl), form fields are encoded whole (EncodeForm).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/ProxyRoute.h"

namespace plat {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpFormField {
    std::string name;
    std::string value;
};

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    // An http:// or https:// address; other schemes are refused.
    std::string url;
    // Sent as given, after the client's own.
    std::vector<HttpHeader> headers;
    // POST: the form fields as application/x-www-form-urlencoded, or,
    // without fields, the body as contentType.
    std::vector<HttpFormField> form;
    std::string body;
    std::string contentType = "application/octet-stream";
    // A redirect is the answer unless the caller asks to follow it.
    bool followRedirects = false;
    int maxRedirects = 10;
    // On the real steady clock (NetClock): the transfer ends as timed out
    // when nothing arrives for idleTimeoutMs, or when it takes longer than
    // totalTimeoutMs (0: no limit).
    std::uint32_t idleTimeoutMs = 30000;
    std::uint32_t totalTimeoutMs = 0;
    // HttpConnect: https goes through a CONNECT tunnel, http as a request
    // to the proxy. None: direct, whatever the environment says.
    ProxyRoute proxy;
    // What the partial file of a targetFile adds to its name.
    static constexpr char kPartialSuffix[] = ".part";

    // A program path that receives a 2xx body: written beside it as
    // "<name>.part" and renamed into place only when complete, so a failed
    // transfer never leaves a partial file under the name. Empty: the body
    // is kept in the result.
    std::string targetFile;
    // With targetFile: a partial file left by an earlier attempt is
    // continued with a range request, and a transfer that breaks off keeps
    // what arrived for the next attempt.
    bool resume = false;
    // With targetFile: sees the body's bytes in order as they go into the
    // file (with resume, those after what the partial file held), so they
    // can be checked without reading the file again. Called on the thread
    // that runs the transfer.
    std::function<void(std::string_view)> bodyObserver;
};

}  // namespace plat
