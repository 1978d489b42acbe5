#pragma once
// What of a mail address leaves the app: the recipients, the subject and the text, nothing that asks a mail
// program to do more (attach a file, set other headers).

#include <string>

#include "url/url.hpp"

namespace shell {

// `mailto` as it is handed to the mail program: its addresses, and of its fields only to, cc, bcc, subject
// and body, in their order and encoding. Field names are compared decoded and case-insensitively; every
// other field (attach, attachment, X-Mozilla-Attach, any header) and the fragment are dropped. A URL of
// another scheme comes back as it is.
std::string mailto_for_handoff(const url::Url& mailto);

}  // namespace shell
