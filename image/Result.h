#pragma once
// The outcome of a core function that can fail: a value, or the message that says why not.
// Messages are whole sentences for the front ends to show as they are ("cannot read a.pcx:
// No such file or directory"); nothing is thrown.
#include <string>
#include <utility>
#include <variant>

namespace korvane {

// The failure half on its own, so that `return Failure("...")` reads plainly in any function
// returning a Result.
struct Failure {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only on success.
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only on failure.
    const std::string& error() const { return std::get<1>(state_).message; }

private:
    std::variant<T, Failure> state_;
};

// A Result that carries nothing but success.
struct Done {};
using Status = Result<Done>;
inline Status Success() { return Done{}; }

}  // namespace korvane
