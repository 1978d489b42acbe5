#pragma once
// What went wrong with a failed main-frame load, in words every backend can map its engine's errors to.

#include <cstdint>
#include <optional>

namespace toolkit::backend {

enum class RecoveryCause : std::uint8_t {
    cancelled,  // superseded by another navigation, or stopped
    blocked,    // a policy decision ended it (a download, a refused navigation), or the engine cannot show it
    refused,    // nothing answered at the address, or no route to it
    unresolved,  // the host name did not resolve
    timed_out,
    reset,     // the connection broke before the response was complete
    insecure,  // TLS failed: a certificate that is not trusted, or no secure connection could be made
    other,
};

// The kinds of recovery page; each states in plain words what failed.
enum class RecoveryKind : std::uint8_t { refused, unresolved, timed_out, reset, insecure, crashed };

// The recovery page a failed load gets, or none when the engine's own answer stays: a load that was
// cancelled or blocked is no failure of the service, and one the engine cannot load for other reasons
// (an unknown scheme, a missing file) does not get better by retrying.
std::optional<RecoveryKind> recovery_kind_for(RecoveryCause error);

}  // namespace toolkit::backend
