/*
 * Builds and parses the wire messages: the fixed 20-character game messages, the handshake request
 * and answer, chat lines, and the rating inside a table request. Outgoing text goes from UTF-8 to
 * Windows-1251, with names cut to kPeerNameLength bytes. Incoming names and texts pass through
 * PeerText, which replaces control bytes and converts back to UTF-8. The readers return nothing
 * when a message does not fit its form.
 */
#include "net/Protocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "storage/Cp1251.h"
#include "storage/DataFileSeal.h"

namespace korvel {

namespace {

constexpr std::string_view kStepFiller = "#### #### ####";
constexpr std::string_view kReportFiller = " #### ####";
constexpr std::string_view kRequestTag = "connect1";
constexpr std::string_view kAnswerTag = "connect2";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int TwoDigits(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

std::string TwoDigitText(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The wire form of our own name: Windows-1251, at most 10 characters.
std::string WireName(std::string_view name) {
    // Cut after conversion, where each character is one byte, so the limit counts characters.
    std::string bytes = Utf8ToCp1251(name);
    if (bytes.size() > kPeerNameLength) bytes.resize(kPeerNameLength);
    return bytes;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string StepMessage(const Step& step) {
    std::string message = "hh";
    // Each index minus 2, held to 0..9 so it stays one digit: index 3 becomes '1' and 10 becomes
    // '8'.
    for (int index : {step.fromRow, step.fromCol, step.toRow, step.toCol})
        message += static_cast<char>('0' + std::clamp(index - 2, 0, 9));
    message += kStepFiller;
    return message;
}

int MirrorDigit(char digit) {
    if (digit < '1' || digit > '8') return 0;
    // Maps the sender's digit onto the receiver's mirrored board: '1' gives 13 - 3 = 10, and '8'
    // gives 13 - 10 = 3.
    return 13 - ((digit - '0') + 2);
}

Step ReadStepMessage(std::string_view message) {
    if (message.size() < 6) return Step{};
    return Step{MirrorDigit(message[2]), MirrorDigit(message[3]), MirrorDigit(message[4]), MirrorDigit(message[5])};
}

std::string TimeReportMessage(double seconds) {
    // Negative times are sent as zero. For 3725.5 seconds: 372550 hundredths, hours 1, minutes
    // 372550 / 6000 % 60 = 2, seconds 3725 % 60 = 5, rest 50, so the message is "ht01020550"
    // followed by the filler.
    long hundredths = std::lround(std::max(0.0, seconds) * 100.0);
    long hours = hundredths / 360000;
    if (hours > 99) {
        // Hours held at 99 keep the report at 20 characters.
        hours = 99;
        // The whole value becomes 99:59:59.99, so minutes, seconds and hundredths also take their
        // largest values.
        hundredths = 99L * 360000 + 59L * 6000 + 59L * 100 + 99;
    }
    const int minutes = static_cast<int>(hundredths / 6000 % 60);
    const int secs = static_cast<int>(hundredths / 100 % 60);
    const int rest = static_cast<int>(hundredths % 100);
    return "ht" + TwoDigitText(static_cast<int>(hours)) + TwoDigitText(minutes) + TwoDigitText(secs) +
           TwoDigitText(rest) + std::string(kReportFiller);
}

std::optional<double> ReadTimeReport(std::string_view message) {
    if (message.size() < 10 || message.substr(0, 2) != "ht") return std::nullopt;
    // Counts the run of digits after "ht". Eight means hundredths, nine means milliseconds, and
    // any other count is refused, so every field is a digit before TwoDigits reads it.
    std::size_t digits = 2;
    while (digits < message.size() && IsDigit(message[digits])) ++digits;
    digits -= 2;
    if (digits != 8 && digits != 9) return std::nullopt;
    const int hours = TwoDigits(message, 2), minutes = TwoDigits(message, 4), secs = TwoDigits(message, 6);
    if (minutes >= 60 || secs >= 60) return std::nullopt;
    const double fraction =
        digits == 8 ? TwoDigits(message, 8) / 100.0 : (TwoDigits(message, 8) * 10 + (message[10] - '0')) / 1000.0;
    return hours * 3600.0 + minutes * 60.0 + secs + fraction;
}

const char* ControlName(Control control) {
    switch (control) {
        case Control::Surrender: return "won";
        case Control::TimeUp: return "tim";
        case Control::DrawOffer: return "ni1";
        case Control::DrawAccepted: return "ni2";
        case Control::DrawRefused: return "ni3";
    }
    return "";
}

std::string ControlMessage(Control control) {
    // Two letters, a three-letter name, a blank and the 14-character filler make 20 characters.
    return std::string("hx") + ControlName(control) + " " + std::string(kStepFiller);
}

std::optional<Control> ReadControl(std::string_view message) {
    // Compared with the whole message, so any other filler or length reads as nothing.
    for (Control c :
         {Control::Surrender, Control::TimeUp, Control::DrawOffer, Control::DrawAccepted, Control::DrawRefused})
        if (message == ControlMessage(c)) return c;
    return std::nullopt;
}

std::string HandshakeRequestMessage(std::string_view ownName, std::optional<double> rating) {
    std::string message = "vyx" + TwoDigitText(GameId) + TwoDigitText(GameVersionId) + std::string(kRequestTag);
    message += WireName(ownName);
    if (rating) {
        message += '$';
        message += FormatRating(*rating);
    }
    return message;
}

std::optional<HandshakeRequest> ReadHandshakeRequest(std::string_view text, bool onlineTournament) {
    // Layout: "vyx" at 0..2, game and version digits at 3..6, the tag at 7..14 and the name from
    // 15.
    if (text.size() < 15 || text.substr(0, 3) != "vyx" || text.substr(7, 8) != kRequestTag) return std::nullopt;
    for (std::size_t i = 3; i < 7; ++i)
        if (!IsDigit(text[i])) return std::nullopt;
    if (TwoDigits(text, 3) != GameId) return std::nullopt;
    // Any version may sit down at an online tournament table.
    if (!onlineTournament && TwoDigits(text, 5) != GameVersionId) return std::nullopt;
    std::string_view name = text.substr(15);
    HandshakeRequest request;
    if (onlineTournament) {
        // At a table the first "$" splits the name from the rating; the plain-game check below
        // looks at the last one.
        const auto dollar = name.find('$');
        if (dollar == std::string_view::npos) return std::nullopt;
        request.rating = ReadRating(name.substr(dollar + 1));
        if (!request.rating) return std::nullopt;
        name = name.substr(0, dollar);
    } else if (const auto dollar = name.rfind('$'); TrimRight(name).size() > kPeerNameLength &&
                                                    dollar != std::string_view::npos &&
                                                    ReadRating(name.substr(dollar + 1))) {
        // A copy at a plain game sends at most 10 characters of name, so "Cash$100" or "Bob$2" is a name.
        // Longer, and ending in "$" and a number, it is a table's client that found a plain game at the
        // table's address: it would play for the rating against somebody who does not.
        return std::nullopt;
    }
    request.name = PeerName(name);
    return request;
}

std::string HandshakeAnswerMessage(std::string_view ownName) { return std::string(kAnswerTag) + WireName(ownName); }

std::optional<std::string> ReadHandshakeAnswer(std::string_view text) {
    // Only the tag prefix is checked; whatever follows, even nothing, becomes the name.
    if (text.substr(0, kAnswerTag.size()) != kAnswerTag) return std::nullopt;
    return PeerName(text.substr(kAnswerTag.size()));
}

std::string ChatMessage(std::string_view text) {
    std::string message = "s";
    // An empty text would give a lone "s", which PeerSession::Receive ignores rather than treating
    // as chat.
    message += Utf8ToCp1251(text);
    return message;
}

std::string PeerText(std::string_view bytes) {
    std::string safe(bytes);
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL are replaced before conversion, so tabs and line breaks from
        // the peer also become '_'.
        if (byte < 0x20 || byte == 0x7f) c = '_';
    }
    return Cp1251ToUtf8(safe);
}

std::string PeerName(std::string_view bytes) {
    bytes = TrimRight(bytes);
    // Trimmed before the cut, so trailing blanks do not use up the ten bytes.
    if (bytes.size() > kPeerNameLength) bytes = bytes.substr(0, kPeerNameLength);
    return PeerText(bytes);
}

std::string FormatRating(double rating) {
    // Shortest exact form with a decimal point, whatever the locale says.
    char text[40];
    // 1000 is written "1000", with no decimal point, and 1012.5 as "1012.5".
    const auto written = std::to_chars(text, text + sizeof text, rating);
    return std::string(text, written.ptr);
}

std::optional<double> ReadRating(std::string_view text) {
    text = TrimRight(text);
    // Only trailing blanks are trimmed; a leading blank, like any other unexpected character,
    // refuses the text, as does a text longer than 30 characters.
    if (text.empty() || text.size() > 30) return std::nullopt;
    std::string number;
    bool separator = false, digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digit = true;
            number += c;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
            number += '.';
        } else if (c == '-' && i == 0) {
            number += c;
        } else {
            return std::nullopt;
        }
    }
    // A sign or separator alone, such as "-" or ",", has no digit and reads as nothing.
    if (!digit) return std::nullopt;
    double value = 0.0;
    const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec != std::errc{}) return std::nullopt;
    return value;
}

}  // namespace korvel
