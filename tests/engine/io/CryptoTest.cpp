/*
 * Checks SHA-256 and Base64 against known results and then against each other's inverse where
 * there is one. The decoder accepts wrapped or unpadded text but refuses anything else malformed,
 * and on failure it clears its output.
 */
#include <gtest/gtest.h>

#include "engine/io/Crypto.h"

using namespace engine;

TEST(Crypto, Sha256StandardDigests) {
    // The 56-byte text no longer fits one 64-byte block once padding and length are added, so it
    // needs a second. The 1000 letters fill 15 blocks and leave 40 bytes over.
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"灵石", "4fa4ca5b967a7f0e55514e860ab7ddec45cca0ce64d477251dbea8d24dbf09fc"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(Crypto::sha256_hex(in), want) << in.substr(0, 20);
    // Embedded NUL bytes count.
    EXPECT_NE(Crypto::sha256_hex(std::string("a\0b", 3)), Crypto::sha256_hex("a"));
}

TEST(Crypto, Base64StandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"感谢您选择《Zelvoran》！", "5oSf6LCi5oKo6YCJ5oup44CKWmVsdm9yYW7jgIvvvIE="},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Crypto::base64_encode(plain), coded);
        std::string back;
        EXPECT_TRUE(Crypto::base64_decode(coded, back)) << coded;
        EXPECT_EQ(back, plain);
    }
}

TEST(Crypto, Base64RoundTripsUtf8AndBinary) {
    std::string text = "{\"昵称\":\"剑修·无名\",\"灵石\":50000,\"emoji\":\"⚔️💎\"}";
    EXPECT_EQ(Crypto::base64_decode(Crypto::base64_encode(text)), text);
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Steps of 37 give lengths 0, 37, 74 and so on up to 222, which pass through all three
    // remainders modulo 3 and so through each padding form.
    for (size_t n = 0; n <= bytes.size(); n += 37) {
        std::string part = bytes.substr(0, n);
        std::string back;
        ASSERT_TRUE(Crypto::base64_decode(Crypto::base64_encode(part), back));
        EXPECT_EQ(back, part);
    }
    // 256 bytes become 344 characters, long enough that an encoder which wraps lines would show it
    // here.
    EXPECT_EQ(Crypto::base64_encode(bytes).find('\n'), std::string::npos);
}

TEST(Crypto, Base64LenientForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v\nYmFy\n", "foobar"},       // line-wrapped
        {"  Zm9vYg==\r\n", "foob"},       // surrounding white space
        {"Zm9vYg", "foob"},               // padding left out
        {"Zm9vYmE", "fooba"},
    };
    for (const auto& [coded, plain] : cases) {
        std::string out;
        EXPECT_TRUE(Crypto::base64_decode(coded, out)) << coded;
        EXPECT_EQ(out, plain);
    }
}

TEST(Crypto, Base64InvalidInputAnswersFalseAndEmpty) {
    // A single leftover character, as in "Z" or "Zm9vY", carries 6 bits and cannot make a byte.
    // Padding may be left out whole but not in part, nothing may follow it, and the URL alphabet
    // with - and _ is refused.
    const char* cases[] = {"Zm9v!", "Z", "Zm9vY", "Zm9v====", "Zg==Zg==", "Zm=9v", "Zm9v-_", "=Zm9", "Zg=", "灵石"};
    for (const char* c : cases) {
        std::string out = "stale";
        EXPECT_FALSE(Crypto::base64_decode(c, out)) << c;
        EXPECT_EQ(out, "") << c;
        // This form returns an empty string for bad input and for empty input alike, so a caller
        // who must tell them apart needs the bool form.
        EXPECT_EQ(Crypto::base64_decode(c), "") << c;
    }
}
