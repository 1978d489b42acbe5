#pragma once

#include <string>

#include "base/expected.hpp"

namespace toolkit {

// Every fallible toolkit operation fails with a one-line printable description.
struct Error {
    std::string description;
    const std::string& describe() const noexcept { return description; }
};

template <class T = void>
using Result = base::Expected<T, Error>;

inline base::Unexpected<Error> fail(std::string description) {
    return base::Unexpected<Error>{Error{std::move(description)}};
}

}  // namespace toolkit
