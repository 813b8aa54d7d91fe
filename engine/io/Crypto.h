#pragma once
// Digests and encodings, through OpenSSL.
#include <string>
#include <string_view>

namespace engine {

class Crypto {
public:
    // SHA-256 of the bytes, as 64 lowercase hexadecimal characters.
    static std::string sha256_hex(std::string_view data);
    // Standard Base64 with padding, no line breaks.
    static std::string base64_encode(std::string_view data);
    // Accepts the standard alphabet, with or without padding, and ignores ASCII white space
    // (line-wrapped text). Anything else answers false and leaves out empty.
    static bool base64_decode(std::string_view text, std::string& out);
    // Decoded bytes, or "" when the text is not Base64.
    static std::string base64_decode(std::string_view text);
};

}  // namespace engine
