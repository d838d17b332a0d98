/*
 * Writes timestamped log lines through one process-wide ClubLog. event() builds "event KIND
 * name=value ..." with each value escaped, and line() puts a UTC timestamp in front. write() then
 * sends the whole line under the mutex and flushes it, so lines from different threads never
 * interleave. open() swaps the target file under the same mutex, and reopen() opens the remembered
 * path again.
 */
#include "ClubLog.h"

#include <chrono>
#include <ctime>

namespace korvel::club {
namespace {

std::string Stamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Milliseconds within the current second, 0 to 999: a time of 07:30:00.123 gives 123.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // gmtime_r fills the caller's struct, so concurrent stamps on several threads do not share a
    // buffer.
    gmtime_r(&seconds, &utc);
    char text[40];
    // strftime writes the 19 characters up to the seconds; the remainder of the 40 bytes takes
    // ".123Z" and its terminator.
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace

ClubLog& ClubLog::Instance() {
    static ClubLog log;
    return log;
}

bool ClubLog::open(const std::string& path) {
    std::lock_guard lock(m_mutex);
    std::FILE* file = nullptr;
    if (!path.empty()) {
        // The new file is opened before the old one is closed, so a failed open leaves logging
        // where it was.
        file = std::fopen(path.c_str(), "a");
        if (!file) return false;
    }
    if (m_file) std::fclose(m_file);
    m_file = file;
    m_path = path;
    return true;
}

bool ClubLog::reopen() {
    std::string path;
    {
        std::lock_guard lock(m_mutex);
        path = m_path;
    }
    // The lock is released first because open() takes the same mutex. An empty path means standard
    // output, which needs no reopening.
    return path.empty() || open(path);
}

std::string ClubLog::Escaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass unchanged, so UTF-8 text stays readable; "a b=c" becomes
        // "a%20b%3Dc".
        if (u < 0x20 || u == 0x7F || c == ' ' || c == '=' || c == '%') {
            static const char digits[] = "0123456789ABCDEF";
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    // An empty value becomes "-" so the field still has a word after splitting on blanks.
    return out.empty() ? std::string("-") : out;
}

void ClubLog::event(std::string_view kind, const LogFields& fields) {
    std::string text = "event ";
    text += kind;
    for (const auto& [name, value] : fields) {
        text += ' ';
        text += name;
        text += '=';
        text += Escaped(value);
    }
    line(text);
}

void ClubLog::line(std::string_view text) { write(Stamp() + ' ' + std::string(text) + '\n'); }

void ClubLog::write(const std::string& text) {
    std::lock_guard lock(m_mutex);
    std::FILE* out = m_file ? m_file : stdout;
    std::fwrite(text.data(), 1, text.size(), out);
    // Flushed after every line, so each line leaves the process as soon as it is written.
    std::fflush(out);
}

void LogEvent(std::string_view kind, const LogFields& fields) { ClubLog::Instance().event(kind, fields); }

}  // namespace korvel::club
