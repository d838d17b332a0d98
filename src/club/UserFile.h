#pragma once
// The local user file "VyxUser.vyx": the stored club login that the maker's games installed side by side
// share. It lies in the parent folder of the program's folder and holds three lines ended by CR LF in
// Windows-1251: "Vyx User File", the nick, and the password coded with the club key.
//
// The file carries a password, so it is written readable and writable by its owner only, and always in
// one atomic replacement: a crash while saving leaves the old login, never half a file.

#include <filesystem>
#include <string>
#include <string_view>

#include "storage/Result.h"

namespace korvel {

inline constexpr std::string_view kUserFileName = "VyxUser.vyx";
inline constexpr std::string_view kUserFileHeader = "Vyx User File";

struct StoredLogin {
    std::string nick;           // UTF-8
    std::string codedPassword;  // UTF-8, as `EncodeWithKey` gives it under the club key
};

// The user file of a program in `programFolder`: beside that folder, in its parent (a program at the top
// of a drive keeps it in that same top folder).
std::filesystem::path UserFilePath(const std::filesystem::path& programFolder);

// The file's bytes as a login. Refused with a reason when the first line is not the header, or the nick
// or the password line is missing or empty: such a file is left as it is and nobody logs in from it.
Result<StoredLogin> ParseUserFile(std::string_view bytes);
std::string FormatUserFile(const StoredLogin& login);

enum class UserFileState { Missing, Found, Damaged };
struct UserFileRead {
    UserFileState state = UserFileState::Missing;
    StoredLogin login;
    std::string problem;  // for Damaged: what is wrong, with the file's name
};
UserFileRead ReadUserFile(const std::filesystem::path& path);

// Replaces the file with this login, readable by its owner only. On failure the old file is untouched.
Result<> WriteUserFile(const std::filesystem::path& path, const StoredLogin& login);
// Deletes the file; success when nothing is left at the path.
Result<> DeleteUserFile(const std::filesystem::path& path);

}  // namespace korvel
