/*
 * Turns bytes into SHA-256 hex text, and to and from Base64, by handing the core work to OpenSSL's
 * EVP calls. The encoder sizes its buffer ahead and trims it to the count OpenSSL reports. The
 * decoder filters the text itself, restores missing padding, decodes, then cuts off the bytes that
 * the padding produced. No state is kept between calls.
 */
#include "engine/io/Crypto.h"

#include <openssl/evp.h>

namespace engine {

namespace {
bool is_b64(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::string Crypto::sha256_hex(std::string_view data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

std::string Crypto::base64_encode(std::string_view data) {
    if (data.empty()) return {};
    // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock also writes a
    // closing NUL, hence the + 1: 4 bytes need 4 * 2 + 1 = 9. The resize below drops the NUL.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

bool Crypto::base64_decode(std::string_view text, std::string& out) {
    out.clear();
    // OpenSSL's block decoder is lax about padding and stray bytes, so check the text first.
    std::string clean;
    clean.reserve(text.size());
    size_t pad = 0;
    for (unsigned char c : text) {
        if (is_space(c)) continue;
        if (c == '=') {
            ++pad;
        } else if (is_b64(c) && pad == 0) {
            clean += static_cast<char>(c);
        } else {
            return false;  // foreign byte, or data after padding
        }
    }
    size_t rem = clean.size() % 4;
    // One leftover character carries 6 bits, less than a byte, so no valid text ends that way.
    if (rem == 1 || pad > 2) return false;
    // Padding, when given, must complete the last group: "QQ==" has rem 2 and pad 2 and passes,
    // "QQ=" makes 3 and is refused.
    if (pad > 0 && (rem == 0 || rem + pad != 4)) return false;
    if (clean.empty()) return true;
    size_t missing = rem == 0 ? 0 : 4 - rem;
    clean.append(missing, '=');
    std::string bytes(clean.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                            reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0 || static_cast<size_t>(n) < missing) return false;
    // The decoder counts padding as zero bytes: "QQ==" answers n = 3, and missing = 2 leaves the
    // one byte "A".
    bytes.resize(static_cast<size_t>(n) - missing);
    out = std::move(bytes);
    return true;
}

std::string Crypto::base64_decode(std::string_view text) {
    std::string out;
    base64_decode(text, out);
    return out;
}

}  // namespace engine
