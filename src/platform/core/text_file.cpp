/*
 * Reads a regular file into a string in one go, refusing it by type and size before any content is
 * read; each failure returns no value and puts the reason in `why`.
 */
#include "platform/core/text_file.h"

#include <fstream>
#include <system_error>

namespace platform {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& why,
                                        std::uintmax_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        why = std::filesystem::exists(path, error) ? "not a regular file" : "no such file";
        return std::nullopt;
    }
    // The error_code form reports a failure, such as a file removed since the check above, without
    // throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        why = "cannot read the file: " + error.message();
        return std::nullopt;
    }
    // Checked before reading, so a huge or endless file never fills the memory.
    if (size > maxBytes) {
        why = "the file is " + std::to_string(size) + " bytes; at most " + std::to_string(maxBytes) +
              " are read";
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, so the count read can match the file size.
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        why = "cannot open the file";
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(size), '\0');
    stream.read(text.data(), static_cast<std::streamsize>(size));
    // Catches a file that became shorter after it was measured. An empty file passes with 0 equal
    // to 0 and gives an empty string.
    if (stream.gcount() != static_cast<std::streamsize>(size)) {
        why = "cannot read the file";
        return std::nullopt;
    }
    return text;
}

}  // namespace platform
