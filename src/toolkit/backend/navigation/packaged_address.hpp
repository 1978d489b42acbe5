#pragma once
// How packaged documents are addressed on the local scheme: pure text rules, testable without WebKit.

#include <string>
#include <string_view>

namespace toolkit {

// The scheme on which the web context serves the packaged documents, always with the host "localhost".
inline constexpr std::string_view local_scheme = "app";

// The address of an app-relative packaged path: "index.html" -> "app://localhost/index.html".
std::string packaged_uri(std::string_view packaged_path);

// The packaged-document key for the path of a local-scheme request: "/index.html" -> "/index.html"; the root
// of an empty path is "/".
std::string packaged_key(std::string_view request_path);

// The content type served for a key, chosen by the extension of its last segment, "text/html" for ".html".
std::string_view mime_type_for(std::string_view key);

}  // namespace toolkit
