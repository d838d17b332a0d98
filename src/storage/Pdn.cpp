#include "storage/Pdn.h"

#include <cctype>

#include "storage/Cp1251.h"
#include "storage/FileIO.h"

namespace korvel {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool EndsWord(char c) {
    return IsSpace(c) || c == '\n' || std::string_view("[]{}();").find(c) != std::string_view::npos;
}

std::string LineText(int line) { return "Line " + std::to_string(line) + ": "; }

// The four results, and the 2-point forms some programs write for them.
std::string NormalResult(std::string_view word) {
    if (word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*") return std::string(word);
    if (word == "2-0") return "1-0";
    if (word == "0-2") return "0-1";
    if (word == "1-1") return "1/2-1/2";
    return {};
}

bool IsSquareSeparator(char c) { return c == '-' || c == ':' || c == 'x'; }

// A move such as "c3-d4", "c3:e5:g3" or "C3xE5"; false when the word is not one.
bool ParseMoveWord(std::string_view word, PdnMove& move) {
    while (!word.empty() && (word.back() == '!' || word.back() == '?')) word.remove_suffix(1);
    move = PdnMove{};
    move.text = std::string(word);
    std::size_t i = 0;
    while (true) {
        if (i + 2 > word.size()) return false;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
        const char digit = word[i + 1];
        if (letter < 'a' || letter > 'h' || digit < '1' || digit > '8') return false;
        move.squares.push_back(std::string{letter, digit});
        i += 2;
        if (i == word.size()) break;
        if (!IsSquareSeparator(word[i])) return false;
        move.capture |= word[i] != '-';
        ++i;
    }
    return move.squares.size() >= 2;
}

// Squares written as numbers, "22-17" or "9x18": the notation of other kinds of draughts.
bool LooksNumeric(std::string_view word) {
    bool digits = false, separator = false;
    for (char c : word) {
        if (IsDigit(c))
            digits = true;
        else if (IsSquareSeparator(c))
            separator = true;
        else
            return false;
    }
    return digits && separator;
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    Result<std::vector<PdnGame>> Read() {
        using R = Result<std::vector<PdnGame>>;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
                m_lineStart = true;
                continue;
            }
            if (IsSpace(c)) {
                ++m_pos;
                continue;
            }
            if (m_lineStart && c == '%') {  // an escaped line for other programs
                SkipToLineEnd();
                continue;
            }
            m_lineStart = false;
            std::string error;
            switch (c) {
                case '[':
                    if (!m_game.moves.empty()) FinishGame(ResultFromTag());
                    error = ReadTag();
                    break;
                case '{': error = SkipComment(); break;
                case ';': SkipToLineEnd(); break;
                case '(': error = SkipVariation(); break;
                case ')': error = LineText(m_line) + "\")\" closes no variation"; break;
                case ']':
                case '}': error = LineText(m_line) + "\"" + std::string(1, c) + "\" closes nothing"; break;
                default: error = ReadWord(); break;
            }
            if (!error.empty()) return R::Fail(error);
        }
        if (m_hasContent) FinishGame(ResultFromTag());
        if (m_games.empty()) return R::Fail("The file holds no game");
        return R::Ok(std::move(m_games));
    }

private:
    void SkipToLineEnd() {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
    }

    std::string SkipComment() {
        const int opened = m_line;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            if (m_text[m_pos] == '\n') ++m_line;
            if (m_text[m_pos] == '}') {
                ++m_pos;
                return {};
            }
        }
        return LineText(opened) + "the comment opened here is not closed";
    }

    // A variation may hold comments (with brackets of their own) and further variations.
    std::string SkipVariation() {
        const int opened = m_line;
        int depth = 0;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '{') {
                if (auto error = SkipComment(); !error.empty()) return error;
                continue;
            }
            if (c == ';') {
                SkipToLineEnd();
                continue;
            }
            if (c == '\n') ++m_line;
            ++m_pos;
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) return {};
        }
        return LineText(opened) + "the variation opened here is not closed";
    }

    std::string ReadTag() {
        const int line = m_line;
        ++m_pos;
        SkipBlanks();
        const std::size_t nameStart = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
            ++m_pos;
        PdnTag tag;
        tag.name = std::string(m_text.substr(nameStart, m_pos - nameStart));
        if (tag.name.empty()) return LineText(line) + "a tag has no name";
        SkipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != '"')
            return LineText(line) + "the tag " + tag.name + " has no value in quotes";
        for (++m_pos;; ++m_pos) {
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                return LineText(line) + "the value of the tag " + tag.name + " is not closed";
            char c = m_text[m_pos];
            if (c == '"') break;
            if (c == '\\' && m_pos + 1 < m_text.size() && (m_text[m_pos + 1] == '"' || m_text[m_pos + 1] == '\\'))
                c = m_text[++m_pos];
            tag.value += c;
        }
        ++m_pos;
        SkipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != ']')
            return LineText(line) + "the tag " + tag.name + " is not closed with \"]\"";
        ++m_pos;
        m_game.tags.push_back(std::move(tag));
        m_hasContent = true;
        return {};
    }

    std::string ReadWord() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && !EndsWord(m_text[m_pos])) ++m_pos;
        std::string_view word = m_text.substr(start, m_pos - start);
        if (const auto result = NormalResult(word); !result.empty()) {
            FinishGame(result);
            return {};
        }
        if (word[0] == '$') {  // a numeric annotation glyph
            if (word.size() > 1 && word.find_first_not_of("0123456789", 1) == std::string_view::npos) return {};
            return LineText(m_line) + "\"" + std::string(word) + "\" is not a move, a move number or a result";
        }
        // A move number, "12." or "12...", perhaps with the move written against it.
        std::size_t digits = 0;
        while (digits < word.size() && IsDigit(word[digits])) ++digits;
        if (digits < word.size() && word[digits] == '.') {
            std::size_t rest = digits;
            while (rest < word.size() && word[rest] == '.') ++rest;
            word.remove_prefix(rest);
            if (word.empty()) return {};
        }
        PdnMove move;
        if (ParseMoveWord(word, move)) {
            move.line = m_line;
            m_game.moves.push_back(std::move(move));
            m_hasContent = true;
            return {};
        }
        if (LooksNumeric(word))
            return LineText(m_line) + "the move \"" + std::string(word) +
                   "\" names its squares by numbers; Russian draughts names them as c3";
        return LineText(m_line) + "\"" + std::string(word) + "\" is not a move, a move number or a result";
    }

    void SkipBlanks() {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
    }

    std::string ResultFromTag() const {
        const auto result = NormalResult(m_game.Tag("Result"));
        return result.empty() ? "*" : result;
    }

    void FinishGame(std::string result) {
        m_game.result = std::move(result);
        m_games.push_back(std::move(m_game));
        m_game = PdnGame{};
        m_hasContent = false;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    bool m_lineStart = true;
    PdnGame m_game;
    bool m_hasContent = false;
    std::vector<PdnGame> m_games;
};

std::string Quoted(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' || c == '\r' ? ' ' : c;
    }
    return out + "\"";
}

// Whether the bytes are well-formed UTF-8; Windows-1251 Cyrillic text practically never is.
bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        if (b >= 0xC2 && b <= 0xDF)
            extra = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            extra = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            extra = 3;
        else if (b >= 0x80)
            return false;
        if (bytes.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::string PdnGame::Tag(std::string_view name) const {
    for (const auto& tag : tags)
        if (tag.name == name) return tag.value;
    return {};
}

void PdnGame::SetTag(std::string_view name, std::string_view value) {
    for (auto& tag : tags)
        if (tag.name == name) {
            tag.value = std::string(value);
            return;
        }
    tags.push_back({std::string(name), std::string(value)});
}

Result<std::vector<PdnGame>> ParsePdn(std::string_view text) { return Reader(text).Read(); }

std::string FormatPdnGame(const PdnGame& game) {
    std::string out;
    for (const auto& tag : game.tags) out += "[" + tag.name + " " + Quoted(tag.value) + "]\r\n";
    out += "\r\n";

    const std::string fen = game.Tag("FEN");
    const auto turn = fen.find_first_not_of(' ');
    bool whiteToMove = turn == std::string::npos || (fen[turn] != 'B' && fen[turn] != 'b');
    std::vector<std::string> words;
    int number = 1;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        if (whiteToMove)
            words.push_back(std::to_string(number) + ".");
        else if (i == 0)
            words.push_back(std::to_string(number) + "...");
        std::string move;
        for (const auto& square : game.moves[i].squares) {
            if (!move.empty()) move += game.moves[i].capture ? ":" : "-";
            move += square;
        }
        words.push_back(move);
        if (!whiteToMove) ++number;
        whiteToMove = !whiteToMove;
    }
    words.push_back(game.result);

    constexpr std::size_t kLineWidth = 80;
    std::string line;
    for (const auto& word : words) {
        if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
            out += line + "\r\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line + "\r\n";
}

std::string DecodePdnBytes(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes);
}

Result<std::vector<PdnGame>> LoadPdnFile(const std::filesystem::path& path) {
    const auto bytes = ReadFileBytes(path, kMaxPdnFileSize);
    if (!bytes) return Result<std::vector<PdnGame>>::FailWith(bytes);
    return ParsePdn(DecodePdnBytes(*bytes));
}

Result<> SavePdnFile(const std::filesystem::path& path, const PdnGame& game) {
    return WriteFileAtomically(path, FormatPdnGame(game));
}

}  // namespace korvel
