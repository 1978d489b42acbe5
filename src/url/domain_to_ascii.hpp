#pragma once
// UTS #46 ToASCII with the URL Standard's options, the one place that talks to ICU.

#include <string>
#include <string_view>

namespace url {

// domain: well-formed UTF-8. Appends the ASCII form to out and returns true, or returns false when
// UTS #46 processing fails.
bool uts46_to_ascii(std::string_view domain, std::string& out);

}  // namespace url
