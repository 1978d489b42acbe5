/*
 * Holds either a value or an error, so that a function can return both outcomes without
 * exceptions. Callers test the result first, then read the side that is present; the accessors
 * assert this. A failure travels in its own wrapper type, which also lets it pass from a result of
 * one value type to another.
 */
#pragma once
// A minimal expected-style result: the toolchain's standard library (C++20) has no std::expected yet.

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace base {

template <class E>
struct Unexpected {
    E error;
};

// Lets callers write Unexpected{error} without naming the error type.
template <class E>
Unexpected(E) -> Unexpected<E>;

template <class T, class E>
class [[nodiscard]] Expected {
public:
    // Both constructors are implicit, so a function can return a plain value or an Unexpected.
    // Choosing the alternative by index keeps the two apart even when T and E are the same type.
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool has_value() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    T& value() & {
        assert(has_value());
        return *std::get_if<0>(&state_);
    }
    const T& value() const& {
        assert(has_value());
        return *std::get_if<0>(&state_);
    }
    // Returns a reference into this object, not a new value, so it must be used before the object
    // is gone.
    T&& value() && {
        assert(has_value());
        return std::move(*std::get_if<0>(&state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const& {
        assert(!has_value());
        return *std::get_if<1>(&state_);
    }
    E&& error() && {
        assert(!has_value());
        return std::move(*std::get_if<1>(&state_));
    }

private:
    // Index 0 is the value, index 1 the error. Moving the value out leaves the index as it was, so
    // has_value() stays true.
    std::variant<T, E> state_;
};

// Success carries no data here, so a default-constructed result means success and "return {};"
// reports it. E must be default-constructible, because error_ exists in both states.
template <class E>
class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;
    Expected(Unexpected<E> failure) : error_(std::move(failure.error)), failed_(true) {}

    bool has_value() const noexcept { return !failed_; }
    explicit operator bool() const noexcept { return has_value(); }
    const E& error() const& {
        assert(failed_);
        return error_;
    }
    E&& error() && {
        assert(failed_);
        return std::move(error_);
    }

private:
    E error_{};
    bool failed_ = false;
};

// The failure of a result as the failure of a result of another value type:
// `if (!made) return base::forward_error(std::move(made));`
template <class T, class E>
Unexpected<E> forward_error(Expected<T, E>&& failed) {
    // The move selects the && overload of error(), so the error is moved out, not copied. The
    // result must hold a failure.
    return Unexpected<E>{std::move(failed).error()};
}
template <class T, class E>
Unexpected<E> forward_error(const Expected<T, E>& failed) {
    return Unexpected<E>{failed.error()};
}

}  // namespace base
