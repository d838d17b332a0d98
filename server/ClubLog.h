#pragma once
// The operator's log: one line per event the operator must see (a refused session, a limit hit, a failed
// login, a bonus, a transfer, the start-up), and one access line per request. Any thread may write; each
// line goes out whole. Lines go to standard output unless a file is opened, which `reopen()` opens again
// (after a log rotation, on SIGHUP).
//
//   2026-12-17T07:30:00.123Z event login-failed address=127.0.0.1 nick=anna
//
// Values are written as given except that spaces, control characters, "=" and "%" are escaped as %XX, so a
// line can be split on blanks whatever a client sent.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvel::club {

using LogFields = std::vector<std::pair<std::string_view, std::string>>;

class ClubLog {
public:
    // The process's log.
    static ClubLog& Instance();

    // Writes to `path` from now on (appending); empty writes to standard output. False when it cannot open.
    bool open(const std::string& path);
    // Opens the same file again (after it was moved away); standard output stays standard output.
    bool reopen();

    void event(std::string_view kind, const LogFields& fields);
    void line(std::string_view text);

    // A value as it is written in a line.
    static std::string Escaped(std::string_view value);

private:
    ClubLog() = default;
    void write(const std::string& text);

    std::mutex m_mutex;
    std::string m_path;
    std::FILE* m_file = nullptr;
};

// Shorthand for ClubLog::Instance().event(kind, fields).
void LogEvent(std::string_view kind, const LogFields& fields);

}  // namespace korvel::club
