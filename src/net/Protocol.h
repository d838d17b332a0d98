#pragma once
// The messages two copies of the game exchange over TCP, as bytes (Windows-1251) on the wire and UTF-8 in
// memory. Game messages are exactly 20 ASCII characters:
//   "hh" + four digits + "#### #### ####"   one step, from-row, from-column, to-row, to-column, each the
//                                           board index minus 2 in the sender's orientation
//   "ht" + eight digits + " #### ####"      the sender's thinking time: hours, minutes, seconds, hundredths
//   "hx" + won|tim|ni1|ni2|ni3 + " #### #### ####"   surrender, loss on time, draw offer, accept, refuse
// The other messages have no fixed length: the handshake request "vyx" + game and version numbers +
// "connect1" + name (+ "$" + rating at an online tournament table), its answer "connect2" + name, a chat
// line "s" + text, and "abort".

#include <optional>
#include <string>
#include <string_view>

#include "rules/Moves.h"

namespace korvel {

inline constexpr std::size_t kGameMessageLength = 20;
// Names travel cut to this many characters; one character is one byte on the wire.
inline constexpr std::size_t kPeerNameLength = 10;

enum class Control {
    Surrender,     // "hxwon": the sender gives up
    TimeUp,        // "hxtim": the sender's clock ran out
    DrawOffer,     // "hxni1"
    DrawAccepted,  // "hxni2"
    DrawRefused,   // "hxni3"
};

// --- Game messages ---
// A step in the sender's own board indices (3..10).
std::string StepMessage(const Step& step);
// A digit of a received step turned into the receiver's board index: 13 - (d + 2) for 1..8, otherwise 0
// (which no legal step has).
int MirrorDigit(char digit);
// The four digits at characters 3..6 of a step message turned into the receiver's step.
Step ReadStepMessage(std::string_view message);

// The report always has 20 characters: hundredths of a second in the last field, hours held at 99.
std::string TimeReportMessage(double seconds);
// The time of a report: "ht" + hours, minutes, seconds and a fraction of two digits (hundredths) or
// three (milliseconds, as a peer that writes the milliseconds in full sends them). Nothing when the
// minutes or seconds are 60 or more.
std::optional<double> ReadTimeReport(std::string_view message);

std::string ControlMessage(Control control);
std::optional<Control> ReadControl(std::string_view message);
const char* ControlName(Control control);  // "won", "tim", "ni1", "ni2", "ni3"

// --- Handshake and chat ---
// What a server learns from a valid request.
struct HandshakeRequest {
    std::string name;  // UTF-8, made safe by PeerName
    std::optional<double> rating;
};

// "vyx2415connect1" + the name (cut to 10), in an online tournament game followed by "$" and the rating
// written with a decimal point.
std::string HandshakeRequestMessage(std::string_view ownName, std::optional<double> rating);
// A request is valid when it begins with "vyx", this game's number, this version's number (any version at
// an online tournament table) and "connect1"; at a table the name must be followed by "$" and a rating
// that reads as a number with either decimal separator (so a name with a "$" of its own cannot sit at a
// table). At a plain game a "$" is part of the name; only a text longer than the 10 characters a plain copy
// sends that ends in "$" and a number is a table's client that has come to a plain game, and is refused.
std::optional<HandshakeRequest> ReadHandshakeRequest(std::string_view text, bool onlineTournament);

std::string HandshakeAnswerMessage(std::string_view ownName);
// The server's name from an answer "connect2" + name; nothing when the text is not an answer.
std::optional<std::string> ReadHandshakeAnswer(std::string_view text);

// "s" + the text; an empty text is never sent.
std::string ChatMessage(std::string_view text);

// A name or text from the peer (Windows-1251 bytes) made safe for the screen and the files: control
// characters become '_'. Returned as UTF-8.
std::string PeerText(std::string_view bytes);
// A name from the peer: trailing blanks removed, made safe as above, cut to 10 characters.
std::string PeerName(std::string_view bytes);

// A rating as the handshake writes it ("1000", "1012.5") and reads it ("1012,5" too).
std::string FormatRating(double rating);
std::optional<double> ReadRating(std::string_view text);

}  // namespace korvel
