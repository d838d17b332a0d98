#include "net/StreamParser.h"

#include <array>

namespace korvel {

namespace {

// 'D' stands for any digit.
constexpr std::array<std::string_view, 8> kShapes = {
    "hhDDDD#### #### ####", "htDDDDDDDD #### ####", "htDDDDDDDDD #### ####", "hxwon #### #### ####",
    "hxtim #### #### ####", "hxni1 #### #### ####", "hxni2 #### #### ####",  "hxni3 #### #### ####",
};

bool Fits(char pattern, char c) { return pattern == 'D' ? c >= '0' && c <= '9' : pattern == c; }

PeerEvent GameEvent(std::string_view message) {
    PeerEvent event;
    event.text = std::string(message);
    if (message[1] == 'h') {
        event.kind = PeerEvent::Kind::Step;
        event.step = ReadStepMessage(message);
    } else if (message[1] == 't') {
        event.kind = PeerEvent::Kind::TimeReport;
        event.seconds = ReadTimeReport(message);
    } else {
        event.kind = PeerEvent::Kind::Control;
        event.control = *ReadControl(message);
    }
    return event;
}

PeerEvent TextEvent(std::string_view text) {
    PeerEvent event;
    event.kind = PeerEvent::Kind::Text;
    event.text = std::string(text);
    return event;
}

}  // namespace

int GameMessageAt(std::string_view bytes) {
    bool partial = false;
    for (std::string_view shape : kShapes) {
        const std::size_t n = std::min(shape.size(), bytes.size());
        std::size_t i = 0;
        while (i < n && Fits(shape[i], bytes[i])) ++i;
        if (i < n) continue;
        if (n == shape.size()) return static_cast<int>(shape.size());
        partial = true;
    }
    return partial ? 0 : -1;
}

std::vector<PeerEvent> StreamParser::Feed(std::string_view bytes) {
    std::vector<PeerEvent> events;
    m_buffer.append(bytes);
    Scan(events);
    if (m_buffer.size() > kMaxPendingBytes) {
        m_buffer.clear();
        m_scanned = 0;
        PeerEvent overflow;
        overflow.kind = PeerEvent::Kind::Overflow;
        events.push_back(overflow);
    }
    return events;
}

void StreamParser::Scan(std::vector<PeerEvent>& events) {
    std::size_t start = 0;
    while (start < m_buffer.size()) {
        const std::string_view rest = std::string_view(m_buffer).substr(start);
        const int here = GameMessageAt(rest);
        if (here > 0) {
            events.push_back(GameEvent(rest.substr(0, static_cast<std::size_t>(here))));
            start += static_cast<std::size_t>(here);
            m_scanned = 0;
            continue;
        }
        if (here == 0) break;  // a game message cut short: wait for the rest
        // Text: it ends where a full game message begins.
        const std::size_t first = rest[0] == 's' ? 2 : 1;
        std::size_t p = std::max(first, m_scanned);
        bool waiting = false;
        for (; p < rest.size(); ++p) {
            const int at = GameMessageAt(rest.substr(p));
            if (at > 0) break;
            if (at == 0) {
                waiting = true;
                break;
            }
        }
        if (p < rest.size() && !waiting) {
            events.push_back(TextEvent(rest.substr(0, p)));
            start += p;
            m_scanned = 0;
            continue;
        }
        m_scanned = p;  // the text goes on, or a game message may begin at p once more bytes come
        break;
    }
    if (start > 0) {
        m_buffer.erase(0, start);
    }
}

std::vector<PeerEvent> StreamParser::Flush() {
    std::vector<PeerEvent> events;
    if (m_buffer.empty() || GameMessageAt(m_buffer) == 0) return events;
    events.push_back(TextEvent(m_buffer));
    m_buffer.clear();
    m_scanned = 0;
    return events;
}

}  // namespace korvel
