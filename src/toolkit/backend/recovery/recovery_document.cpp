/*
 * Builds the HTML of a recovery page in two steps: the template is fetched through the context's
 * packaged documents, then its state and host fields are filled in. The steps are separate, so a
 * caller must deal with a missing template before filling. Nothing is kept between calls.
 */
#include "toolkit/backend/recovery/recovery_document.hpp"

#include "toolkit/backend/navigation/packaged_address.hpp"

namespace toolkit::backend {
namespace {

constexpr std::string_view STATE_FIELD = "{{state}}";
constexpr std::string_view HOST_FIELD = "{{host}}";

// The host comes from an address outside the application's control: nothing in it may become markup.
void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

std::string_view recovery_kind_name(RecoveryKind page) {
    switch (page) {
        case RecoveryKind::refused:
            return "refused";
        case RecoveryKind::unresolved:
            return "unresolved";
        case RecoveryKind::timed_out:
            return "timed-out";
        case RecoveryKind::reset:
            return "reset";
        case RecoveryKind::insecure:
            return "insecure";
        case RecoveryKind::crashed:
            return "crashed";
    }
    // Reached only by a value outside the enumerators; it also gives every path a return value.
    return "refused";
}

std::optional<std::string> recovery_document_template(const Context& context, const PackagedPath& page) {
    if (!context.packaged_document) return std::nullopt;
    // The key form starts with a slash, so a page path of "recovery.html" is looked up as
    // "/recovery.html".
    auto document = context.packaged_document(packaged_key(page.path));
    if (!document) return std::nullopt;
    return std::string(document->begin(), document->end());
}

// Copies the template in one pass and never scans inserted text again, so a host that itself
// contains "{{state}}" is not expanded. With host "x<y", "a{{host}}b" becomes "ax&lt;yb".
std::string fill_recovery_document(std::string_view html_template, RecoveryKind page, std::string_view host) {
    std::string out;
    // Only a first estimate: escaping or a repeated host field can make the result longer, and the
    // string then grows.
    out.reserve(html_template.size() + host.size());
    std::size_t at = 0;
    while (at < html_template.size()) {
        const std::size_t field = html_template.find("{{", at);
        if (field == std::string_view::npos) break;
        out.append(html_template.substr(at, field - at));
        const std::string_view rest = html_template.substr(field);
        if (rest.starts_with(STATE_FIELD)) {
            out += recovery_kind_name(page);
            at = field + STATE_FIELD.size();
        } else if (rest.starts_with(HOST_FIELD)) {
            append_escaped(out, host);
            at = field + HOST_FIELD.size();
        } else {
            // An unknown field stays as text. Stepping past both braces keeps the loop moving;
            // otherwise find would return the same place forever.
            out += "{{";
            at = field + 2;
        }
    }
    if (at < html_template.size()) out.append(html_template.substr(at));
    return out;
}

}  // namespace toolkit::backend
