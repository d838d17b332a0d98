#pragma once
// What a club request comes back with: the value it asked for, or a failure that says what the player is
// told. Every request of the club session answers with one `ClubResult`; the windows show the value or
// the failure's text and decide nothing else about the exchange.

#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "texts/Texts.h"

namespace korvel {

struct ClubReply;

// Why a club request failed.
enum class ClubFailureKind {
    NoAnswer,    // the exchange failed: no server, no address, no answer in time, an error status
    Unreadable,  // an answer came that is not what the request reads (a damaged or foreign answer)
    Refused,     // the club answered and said no
    NotAllowed,  // the request was not sent: what it asks cannot be done (no funds, an unknown nick...)
};

struct ClubFailure {
    ClubFailureKind kind = ClubFailureKind::NoAnswer;
    // What the player is told, in the interface's language; none where the window asks instead (a refused
    // nick for a like) or says nothing.
    const TLangText* told = nullptr;
    std::string detail;  // why, in English, for logs and tests

    QString Text(Language language) const { return told ? QString::fromStdString(Lang(*told, language)) : QString(); }
};

// A call that answers with no value.
struct ClubDone {};

template <typename T = ClubDone>
class [[nodiscard]] ClubResult {
public:
    static ClubResult Ok(T value = T{}) { return ClubResult(std::move(value)); }
    static ClubResult Fail(ClubFailure failure) { return ClubResult(std::move(failure)); }
    static ClubResult Fail(ClubFailureKind kind, const TLangText* told, std::string detail = {}) {
        return ClubResult(ClubFailure{kind, told, std::move(detail)});
    }
    // The failure of another call, handed on.
    template <typename Other>
    static ClubResult FailWith(const ClubResult<Other>& other) {
        return ClubResult(other.failure());
    }

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(m_value); }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    const ClubFailure& failure() const { return std::get<1>(m_value); }
    // The failure's text (empty for a success).
    QString Text(Language language) const { return ok() ? QString() : failure().Text(language); }

private:
    explicit ClubResult(T value) : m_value(std::in_place_index<0>, std::move(value)) {}
    explicit ClubResult(ClubFailure failure) : m_value(std::in_place_index<1>, std::move(failure)) {}
    std::variant<T, ClubFailure> m_value;
};

template <typename T = ClubDone>
using ClubAnswer = std::function<void(const ClubResult<T>&)>;

// The failure of an exchange that did not complete (`reply.ok` false), told `told`.
ClubFailure NoAnswerFailure(const ClubReply& reply, const TLangText* told);

}  // namespace korvel
