/*
 * Chooses the recovery page for a failed load: five errors map to the page of the same name, and
 * the other three give none.
 */
#include "toolkit/backend/recovery/load_error.hpp"

namespace toolkit::backend {

std::optional<RecoveryPage> recovery_page_for(LoadError error) {
    // Without a default label, compilers that check enum switches can report an enumerator added
    // later.
    switch (error) {
        case LoadError::refused:
            return RecoveryPage::refused;
        case LoadError::unresolved:
            return RecoveryPage::unresolved;
        case LoadError::timed_out:
            return RecoveryPage::timed_out;
        case LoadError::reset:
            return RecoveryPage::reset;
        case LoadError::insecure:
            return RecoveryPage::insecure;
        case LoadError::cancelled:
        case LoadError::blocked:
        case LoadError::other:
            break;
    }
    return std::nullopt;
}

}  // namespace toolkit::backend
