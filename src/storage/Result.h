#pragma once
// The outcome of a storage operation that can fail: a value (or plain success) or an error text meant for
// the player. Storage functions never throw across the module boundary; they hand back one of these and
// leave the caller's data as it was when they fail. A failure about a file also carries its kind and details
// (`problem()`), so that a window can word it in the interface language; `error()` is its English text.

#include <optional>
#include <string>
#include <utility>

#include "storage/StorageProblem.h"

namespace korvel {

template <typename T = void>
class [[nodiscard]] Result {
public:
    static Result Ok(T value) {
        Result r;
        r.m_value.emplace(std::move(value));
        return r;
    }
    static Result Fail(std::string error) {
        Result r;
        r.m_error = std::move(error);
        return r;
    }
    static Result Fail(StorageProblem problem) {
        Result r = Fail(DescribeProblem(problem));
        r.m_problem = std::move(problem);
        return r;
    }
    // The failure of another result, handed on with its kind.
    template <typename U>
    static Result FailWith(const Result<U>& other) {
        Result r = Fail(other.error());
        r.m_problem = other.problem();
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }
    const StorageProblem& problem() const { return m_problem; }

    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }

private:
    Result() = default;
    std::optional<T> m_value;
    std::string m_error;
    StorageProblem m_problem;
};

template <>
class [[nodiscard]] Result<void> {
public:
    static Result Ok() { return Result(); }
    static Result Fail(std::string error) {
        Result r;
        r.m_failed = true;
        r.m_error = std::move(error);
        return r;
    }
    static Result Fail(StorageProblem problem) {
        Result r = Fail(DescribeProblem(problem));
        r.m_problem = std::move(problem);
        return r;
    }
    // The failure of another result, handed on with its kind.
    template <typename U>
    static Result FailWith(const Result<U>& other) {
        Result r = Fail(other.error());
        r.m_problem = other.problem();
        return r;
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }
    const StorageProblem& problem() const { return m_problem; }

private:
    Result() = default;
    bool m_failed = false;
    std::string m_error;
    StorageProblem m_problem;
};

}  // namespace korvel
