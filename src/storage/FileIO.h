#pragma once
// Reading a small file whole and writing one so that a crash, a full disk or a power cut never leaves it
// half written: every write goes to a temporary file in the same folder, is flushed to the disk, and then
// takes the place of the old file in one rename. The program's files are a few kilobytes, so a reader
// refuses anything larger than a limit rather than loading whatever lies at the path.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "storage/Result.h"

namespace korvel {

constexpr std::size_t kMaxDataFileSize = 1 << 20;

// The bytes of the file. A missing file fails with "Can`t find " + the file name.
Result<std::string> ReadFileBytes(const std::filesystem::path& path, std::size_t limit = kMaxDataFileSize);

// Replaces (or creates) the file with exactly these bytes. On failure the old file is as it was and no
// temporary file is left behind.
Result<> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Creates the file with these bytes only when nothing exists at the path: true when it was written, false
// when a file was already there (and was left alone).
Result<bool> CreateFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace korvel
