#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// The largest file ReadTextFile takes unless told otherwise: far above any scene, script or config.
inline constexpr std::uintmax_t kMaxTextFileBytes = 64u * 1024u * 1024u;

/// The whole content of a file from outside (scene, script, remote values), or none with `why` saying
/// what is wrong ("no such file", "not a regular file", "the file is N bytes; at most M"), naming no file.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& why,
                                        std::uintmax_t maxBytes = kMaxTextFileBytes);

}  // namespace platform
