// Base64, as cloud downloads arrive. Whatever decodes encodes and decodes back to the same
// bytes; a refusal leaves nothing; any bytes encode to text that decodes to them.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/io/Crypto.h"

using engine::Crypto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string out = "x";
    if (Crypto::base64_decode(text, out)) {
        std::string again;
        fuzz::check(Crypto::base64_decode(Crypto::base64_encode(out), again) && again == out,
                    "decoded bytes encode and decode back");
    } else {
        fuzz::check(out.empty(), "a refused text leaves nothing");
    }
    const std::string encoded = Crypto::base64_encode(text);
    std::string back;
    fuzz::check(Crypto::base64_decode(encoded, back) && back == text, "any bytes encode and decode back", encoded);
    return 0;
}
