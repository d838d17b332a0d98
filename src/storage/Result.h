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

// The failure side, shared by results with a value and plain ones.
template <typename Self>
class ResultFailure {
public:
    static Self Fail(std::string error) {
        Self r;
        r.m_failed = true;
        r.m_error = std::move(error);
        return r;
    }
    static Self Fail(StorageProblem problem) {
        Self r = Fail(DescribeProblem(problem));
        r.m_problem = std::move(problem);
        return r;
    }
    // The failure of another result, handed on with its kind.
    template <typename Other>
    static Self FailWith(const Other& other) {
        Self r = Fail(other.error());
        r.m_problem = other.problem();
        return r;
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }
    const StorageProblem& problem() const { return m_problem; }

protected:
    bool m_failed = false;
    std::string m_error;
    StorageProblem m_problem;
};

template <typename T = void>
class [[nodiscard]] Result : public ResultFailure<Result<T>> {
public:
    static Result Ok(T value) {
        Result r;
        r.m_value.emplace(std::move(value));
        return r;
    }

    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }

private:
    friend class ResultFailure<Result>;
    Result() = default;
    std::optional<T> m_value;
};

template <>
class [[nodiscard]] Result<void> : public ResultFailure<Result<void>> {
public:
    static Result Ok() { return Result(); }

private:
    friend class ResultFailure<Result>;
    Result() = default;
};

}  // namespace korvel
