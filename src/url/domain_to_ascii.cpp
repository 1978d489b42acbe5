#include "url/domain_to_ascii.hpp"

#include <unicode/uidna.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace url {
namespace {

// CheckBidi and CheckJoiners are on, Transitional_Processing is off and UseSTD3ASCIIRules is off
// (ICU's default without UIDNA_USE_STD3_RULES).
constexpr uint32_t uts46_options = UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                                   UIDNA_NONTRANSITIONAL_TO_UNICODE;

// ICU always runs the hyphen and DNS length checks; these are the errors they report, which the
// URL Standard turns off.
constexpr uint32_t tolerated_errors =
    UIDNA_ERROR_LEADING_HYPHEN |       // CheckHyphens=false: a label may start with "-"
    UIDNA_ERROR_TRAILING_HYPHEN |      // CheckHyphens=false: a label may end with "-"
    UIDNA_ERROR_HYPHEN_3_4 |           // CheckHyphens=false: "--" may stand in the third and fourth places
    UIDNA_ERROR_EMPTY_LABEL |          // VerifyDnsLength=false: empty labels, "a..b" or a trailing "."
    UIDNA_ERROR_LABEL_TOO_LONG |       // VerifyDnsLength=false: labels over 63 bytes
    UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;  // VerifyDnsLength=false: names over 253 bytes

struct IdnaCloser {
    void operator()(UIDNA* idna) const noexcept { uidna_close(idna); }
};

// Created on first use; ICU's UTS #46 object is immutable and safe to share between threads.
const UIDNA* uts46() noexcept {
    static const std::unique_ptr<UIDNA, IdnaCloser> handle = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* idna = uidna_openUTS46(uts46_options, &status);
        if (U_FAILURE(status)) {
            uidna_close(idna);
            idna = nullptr;
        }
        return std::unique_ptr<UIDNA, IdnaCloser>(idna);
    }();
    return handle.get();
}

}  // namespace

bool uts46_to_ascii(std::string_view domain, std::string& out) {
    const UIDNA* idna = uts46();
    if (idna == nullptr || domain.size() > INT32_MAX) return false;
    const auto length = static_cast<int32_t>(domain.size());

    // Most names grow little; a larger buffer is tried once when ICU reports the size it needs.
    const std::size_t start = out.size();
    int32_t capacity = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{length} * 2 + 16));
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.resize(start + static_cast<std::size_t>(capacity));
        UErrorCode status = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        const int32_t written =
            uidna_nameToASCII_UTF8(idna, domain.data(), length, out.data() + start, capacity, &info, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
            capacity = written;
            continue;
        }
        if (U_FAILURE(status) || (info.errors & ~tolerated_errors) != 0) break;
        out.resize(start + static_cast<std::size_t>(written));
        return true;
    }
    out.resize(start);
    return false;
}

}  // namespace url
