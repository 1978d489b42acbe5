/*
 * Translates the cause of a failed load into the kind of recovery page; the crashed kind is never
 * given here, since no cause stands for it.
 */
#include "toolkit/backend/recovery/recovery_cause.hpp"

namespace toolkit::backend {

std::optional<RecoveryKind> recovery_kind_for(RecoveryCause error) {
    switch (error) {
        case RecoveryCause::refused:
            return RecoveryKind::refused;
        case RecoveryCause::unresolved:
            return RecoveryKind::unresolved;
        case RecoveryCause::timed_out:
            return RecoveryKind::timed_out;
        case RecoveryCause::reset:
            return RecoveryKind::reset;
        case RecoveryCause::insecure:
            return RecoveryKind::insecure;
        // Listed by name rather than under a default, so a new cause can draw a compiler warning.
        case RecoveryCause::cancelled:
        case RecoveryCause::blocked:
        case RecoveryCause::other:
            break;
    }
    return std::nullopt;
}

}  // namespace toolkit::backend
