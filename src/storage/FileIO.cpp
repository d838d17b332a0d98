#include "storage/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace korvel {
namespace {

std::string NameOf(const std::filesystem::path& path) { return path.filename().string(); }

// Closes a descriptor and removes the temporary file unless it was handed over.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        std::string name = ".";
        name += NameOf(target);
        name += ".XXXXXX";
        m_path = (folder / name).string();
        m_fd = ::mkstemp(m_path.data());
        if (m_fd < 0) m_error = errno;
    }
    ~TemporaryFile() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_released && m_error == 0) ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int error() const { return m_error; }
    const std::string& path() const { return m_path; }

    // Writes everything, gives the file the target's permissions (0644 for a new file) and flushes it to
    // the disk, so that the rename can only ever expose complete contents.
    int Fill(std::string_view bytes, const std::filesystem::path& target) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<std::size_t>(n);
        }
        struct stat existing {};
        const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
        if (::fchmod(m_fd, mode) != 0) return errno;
        if (::fsync(m_fd) != 0) return errno;
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) return errno;
        return 0;
    }

    void Release() { m_released = true; }

private:
    std::string m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_released = false;
};

// Makes the rename itself durable.
void SyncFolder(const std::filesystem::path& target) {
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

StorageProblem WriteFailure(const std::filesystem::path& path, int error) {
    return {StorageProblem::Kind::CantWrite, path.string(), 0, 0, error};
}

StorageProblem FileProblem(StorageProblem::Kind kind, const std::filesystem::path& path) {
    return {kind, NameOf(path), 0, 0, 0};
}

}  // namespace

Result<std::string> ReadFileBytes(const std::filesystem::path& path, std::size_t limit) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        return Result<std::string>::Fail(FileProblem(StorageProblem::Kind::CantFind, path));
    if (!std::filesystem::is_regular_file(status))
        return Result<std::string>::Fail(FileProblem(StorageProblem::Kind::NotAFile, path));
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::string>::Fail(FileProblem(StorageProblem::Kind::CantRead, path));
    std::string bytes;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) return Result<std::string>::Fail(FileProblem(StorageProblem::Kind::TooLarge, path));
    }
    if (in.bad()) return Result<std::string>::Fail(FileProblem(StorageProblem::Kind::CantRead, path));
    return Result<std::string>::Ok(std::move(bytes));
}

Result<> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    TemporaryFile temporary(path);
    if (temporary.error() != 0) return Result<>::Fail(WriteFailure(path, temporary.error()));
    if (const int error = temporary.Fill(bytes, path); error != 0) return Result<>::Fail(WriteFailure(path, error));
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) return Result<>::Fail(WriteFailure(path, errno));
    temporary.Release();
    SyncFolder(path);
    return Result<>::Ok();
}

Result<bool> CreateFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    TemporaryFile temporary(path);
    if (temporary.error() != 0) return Result<bool>::Fail(WriteFailure(path, temporary.error()));
    if (const int error = temporary.Fill(bytes, path); error != 0) return Result<bool>::Fail(WriteFailure(path, error));
    // A hard link never replaces an existing file, so a file that is already there keeps its contents
    // even if it appeared a moment ago.
    if (::link(temporary.path().c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) return Result<bool>::Ok(false);
        return Result<bool>::Fail(WriteFailure(path, errno));
    }
    SyncFolder(path);
    return Result<bool>::Ok(true);
}

}  // namespace korvel
