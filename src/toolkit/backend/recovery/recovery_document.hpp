#pragma once
// The recovery page a window shows in place of a page that could not be loaded or kept running. The
// document is a packaged template: every "{{state}}" in it becomes the page's kind, by name, and every
// "{{host}}" the host that failed, escaped for HTML text and attributes. The template says the words.

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/backend/recovery/recovery_cause.hpp"
#include "toolkit/builder.hpp"
#include "toolkit/window_description.hpp"

namespace toolkit::backend {

// "refused", "unresolved", "timed-out", "reset", "insecure", "crashed".
std::string_view recovery_kind_name(RecoveryKind page);

// The template's text from the packaged documents; none when they do not hold it.
std::optional<std::string> recovery_document_template(const Context& context, const PackagedPath& page);

std::string fill_recovery_document(std::string_view html_template, RecoveryKind page, std::string_view host);

}  // namespace toolkit::backend
