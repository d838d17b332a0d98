#include "club/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "storage/Cp1251.h"
#include "storage/FileIO.h"

namespace korvel {

namespace {

// A password file has no business being larger than this.
constexpr std::size_t kMaxUserFileSize = 4096;

std::string FileName(const std::filesystem::path& path) { return path.filename().string(); }

// Splits at CR LF (a lone LF is taken as well), the last line's terminator optional.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

std::filesystem::path UserFilePath(const std::filesystem::path& programFolder) {
    std::filesystem::path folder = programFolder.lexically_normal();
    if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
    const std::filesystem::path parent = folder.has_relative_path() ? folder.parent_path() : folder;
    return parent / std::string(kUserFileName);
}

Result<StoredLogin> ParseUserFile(std::string_view bytes) {
    const std::vector<std::string_view> lines = Lines(bytes);
    if (lines.empty() || lines[0] != kUserFileHeader)
        return Result<StoredLogin>::Fail("the first line is not \"" + std::string(kUserFileHeader) + "\"");
    if (lines.size() < 2 || lines[1].empty()) return Result<StoredLogin>::Fail("the nick is missing");
    if (lines.size() < 3 || lines[2].empty()) return Result<StoredLogin>::Fail("the password is missing");
    return Result<StoredLogin>::Ok(StoredLogin{Cp1251ToUtf8(lines[1]), Cp1251ToUtf8(lines[2])});
}

std::string FormatUserFile(const StoredLogin& login) {
    return std::string(kUserFileHeader) + "\r\n" + Utf8ToCp1251(login.nick) + "\r\n" +
           Utf8ToCp1251(login.codedPassword) + "\r\n";
}

UserFileRead ReadUserFile(const std::filesystem::path& path) {
    UserFileRead read;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return read;
    Result<std::string> bytes = ReadFileBytes(path, kMaxUserFileSize);
    if (!bytes) bytes = ReadFileBytes(path, kMaxUserFileSize);  // a file busy in another game: once more
    if (!bytes) {
        read.state = UserFileState::Damaged;
        read.problem = FileName(path) + ": " + bytes.error();
        return read;
    }
    Result<StoredLogin> login = ParseUserFile(bytes.value());
    if (!login) {
        read.state = UserFileState::Damaged;
        read.problem = FileName(path) + ": " + login.error();
        return read;
    }
    read.state = UserFileState::Found;
    read.login = std::move(login.value());
    return read;
}

Result<> WriteUserFile(const std::filesystem::path& path, const StoredLogin& login) {
    // The atomic write keeps the permissions of the file it replaces, so the file is first made (or
    // made again) readable by its owner only.
    bool created = false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        created = true;
    } else if (errno != EEXIST || ::chmod(path.c_str(), 0600) != 0) {
        return Result<>::Fail("Cannot write " + FileName(path) + ": " + std::strerror(errno));
    }
    Result<> written = WriteFileAtomically(path, FormatUserFile(login));
    if (!written && created) ::unlink(path.c_str());
    return written;
}

Result<> DeleteUserFile(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (std::filesystem::exists(path))
        return Result<>::Fail("Cannot delete " + FileName(path) + (error ? ": " + error.message() : std::string()));
    return Result<>::Ok();
}

}  // namespace korvel
