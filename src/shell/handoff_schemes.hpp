#pragma once

#include "url/url.hpp"

namespace shell {

// Whether `target` is an address whose job is to open in another program: a web page, a mail address or a
// telephone number (http, https, mailto, tel), the same set the link script sends. No other address is ever
// handed to the system: file, data, javascript, blob, about and the app's own local scheme would show or run
// something the page chose outside its window, and another program's scheme would start that program.
bool is_handoff_scheme(const url::Url& target) noexcept;

}  // namespace shell
