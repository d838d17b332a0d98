#pragma once
// Cuts the byte stream of one connection into messages. TCP delivers bytes, not the sender's writes: one
// read may hold several messages, or part of one. Game messages are recognised by their full shapes (the
// 20 characters of a step, a time report or a control message; a 21-character time report too, as a peer
// writing milliseconds in full sends it); every other text (a handshake, a chat line, "abort", garbage)
// runs up to the next full game message, or until the sender pauses (`Flush`). A game message cut short
// waits for its remaining bytes. Text waiting for its end is capped: beyond kMaxPendingBytes the
// connection counts as broken.
//
// One exception keeps a chat line whole: right after the chat mark "s" a game message cannot begin,
// because an empty chat line is never sent; so a chat text typed as "hxni2 #### #### ####" stays a chat.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Protocol.h"

namespace korvel {

struct PeerEvent {
    enum class Kind {
        Step,        // `step` in the receiver's orientation
        TimeReport,  // `seconds`, or nothing when the report does not read as a time
        Control,     // `control`
        Text,        // any other unit: handshake, chat, "abort" or garbage, as received in `text`
        Overflow,    // more text waited than the cap allows; the parser has dropped it
    };
    Kind kind = Kind::Text;
    std::string text;  // the unit as received (Windows-1251 bytes)
    Step step;
    std::optional<double> seconds;
    Control control = Control::Surrender;
};

class StreamParser {
public:
    static constexpr std::size_t kMaxPendingBytes = 4096;

    // The events completed by these bytes, in the order the peer sent them.
    std::vector<PeerEvent> Feed(std::string_view bytes);
    // The sender has paused (or the connection has ended): the waiting text is complete. A game message
    // cut short keeps waiting.
    std::vector<PeerEvent> Flush();
    bool HasPending() const { return !m_buffer.empty(); }

private:
    void Scan(std::vector<PeerEvent>& events);
    std::string m_buffer;
    std::size_t m_scanned = 0;  // positions before this one begin no full game message
};

// Whether a full game message begins at the start of `bytes`: its length (20 or 21), 0 when the bytes
// could still become one, -1 when they cannot.
int GameMessageAt(std::string_view bytes);

}  // namespace korvel
