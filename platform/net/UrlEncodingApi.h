#pragma once
// Percent-encoding of GBK text for HTTP: each byte becomes "%XX" (upper-
// case hexadecimal), so a double-byte character becomes two escapes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace plat {

// A whole address: bytes that may not stand in one (above 0x7E, blanks,
// controls and " < > \ ^ ` { | }) are escaped; the characters that give
// the address its structure and escapes already there are kept, so an
// encoded address stays as it is.
std::string EncodeUrl(std::string_view url);
// One part of an address or a form: everything but ASCII letters, digits
// and "-._~" is escaped; with form set a blank becomes "+".
std::string EncodeUrlPart(std::string_view text, bool form = false);
// name=value pairs joined by "&", as application/x-www-form-urlencoded.
std::string EncodeForm(const std::vector<HttpFormField>& fields);

}  // namespace plat
