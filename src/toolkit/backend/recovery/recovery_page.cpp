/*
 * Produces the recovery page's text from a packaged template and the page's state and host.
 * recovery_template gets the raw text or nothing, and fill_recovery_page replaces the fields in
 * it, naming the state through state_name and escaping the host. All results are returned by value
 * or point at literals, so no call depends on an earlier one.
 */
#include "toolkit/backend/recovery/recovery_page.hpp"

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

std::string_view state_name(RecoveryPage page) {
    switch (page) {
        case RecoveryPage::refused:
            return "refused";
        case RecoveryPage::unresolved:
            return "unresolved";
        case RecoveryPage::timed_out:
            return "timed-out";
        case RecoveryPage::reset:
            return "reset";
        case RecoveryPage::insecure:
            return "insecure";
        case RecoveryPage::crashed:
            return "crashed";
    }
    // Follows the switch for a value cast from outside the enumeration, which would otherwise run
    // off the end of the function.
    return "refused";
}

std::optional<std::string> recovery_template(const Context& context, const PackagedPath& page) {
    if (!context.packaged_document) return std::nullopt;
    auto document = context.packaged_document(packaged_key(page.path));
    if (!document) return std::nullopt;
    // Built from the iterators, so the length is the document's own and a zero byte does not cut
    // the text short.
    return std::string(document->begin(), document->end());
}

std::string fill_recovery_page(std::string_view html_template, RecoveryPage page, std::string_view host) {
    std::string out;
    out.reserve(html_template.size() + host.size());
    std::size_t at = 0;
    // Before each round, everything ahead of `at` has been written to `out` and nothing after it
    // has. Each branch moves `at` past what it consumed, so the loop ends.
    while (at < html_template.size()) {
        const std::size_t field = html_template.find("{{", at);
        if (field == std::string_view::npos) break;
        out.append(html_template.substr(at, field - at));
        const std::string_view rest = html_template.substr(field);
        // The closing braces are part of the comparison, so "{{states}}" is not taken for the
        // state field and is copied through unchanged.
        if (rest.starts_with(STATE_FIELD)) {
            out += state_name(page);
            at = field + STATE_FIELD.size();
        } else if (rest.starts_with(HOST_FIELD)) {
            append_escaped(out, host);
            at = field + HOST_FIELD.size();
        } else {
            out += "{{";
            at = field + 2;
        }
    }
    // The text after the last field, or the whole template when it has none.
    if (at < html_template.size()) out.append(html_template.substr(at));
    return out;
}

}  // namespace toolkit::backend
