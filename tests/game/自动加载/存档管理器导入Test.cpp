// Whole-save import, single shards and the save signature.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Strings.h"
#include "engine/io/Crypto.h"
#include "engine/io/UserDir.h"
#include "game/GameFixture.h"
#include "game/自动加载/存档管理器.h"
#include "support/WriteSpy.h"

using engine::Array;
using engine::Dictionary;
using engine::Json;
using engine::LogChannel;
using engine::UserDir;
using engine::Variant;

namespace {

// Checks how saves are signed, imported and exported, working on real files in the user folder.
// The signature tests change a sample save or the signing text and compare the two halves of the
// signature apart. The import tests hand over a whole save or one shard, then read back the files,
// the log and the export. The signing text is static state shared by the tests, so the fixture
// resets it after each one.
Dictionary parse_dict(std::string_view text) {
    Variant v = Json::parse_or_nil(text);
    return v.is_dict() ? v.dict_ref() : Dictionary();
}

Dictionary read_dict(std::string_view path) { return parse_dict(UserDir::read_text(path)); }

// Empty text passes too, so the caller has to check the length first.
bool is_lower_hex(std::string_view s) {
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Every INT inside, turned into the FLOAT of the same value (what a JSON round trip through
// another writer may give back).
Variant ints_as_floats(const Variant& v) {
    // A double holds whole numbers exactly up to 2^53, far above the 1735689700 that is the
    // largest in the sample, so no value changes here.
    if (v.is_int()) return Variant(static_cast<double>(v.as_int()));
    if (v.is_array()) {
        Array out;
        for (const Variant& e : v.array_ref()) out.push_back(ints_as_floats(e));
        return out;
    }
    if (v.is_dict()) {
        Dictionary out;
        for (const auto& [k, e] : v.dict_ref()) out.set(k, ints_as_floats(e));
        return out;
    }
    return v;
}

// A save with something at every depth.
Dictionary sample_export() {
    return parse_dict(R"({
        "meta": {"version": 1, "slot": 0, "created_at": 1735689600, "updated_at": 1735689700},
        "account": {},
        "player": {"name": "青云", "level": 12, "exp": 3400, "attack_speed": 1.25},
        "inventory": {"equipment": [{"id": "sword_001", "equip_data": {"词条": [{"id": "atk", "value": 5}]}}],
                      "material": [], "equipped": {}},
        "skills": {"unlocked": ["skill_a", "skill_b"], "equipped": [{"id": "skill_a", "gems": []}]},
        "progress": {"highest_cleared_level": 7, "total_stats": {"total_gem_gained": 900}},
        "settings": {"music": 0.8, "auto_battle": true, "nickname": null}
    })");
}

class SaveImportTest : public test::GameFixture {
protected:
    // A test that sets its own signing text would otherwise leave it behind for the next test,
    // whose signatures would then differ.
    void TearDown() override {
        SaveManager::重置签名密钥();
        GameFixture::TearDown();
    }
    SaveManager& sm() { return save(); }
};

// ---------------------------------------------------------------------------------------------
// Signature

TEST_F(SaveImportTest, SignatureIsTwoDigestsJoinedTo129Characters) {
    const std::string sig = SaveManager::生成存档签名(sample_export());
    // 64 hex digits, the separator and 64 more make 129. This has to be an ASSERT: a shorter text
    // would make the index and the substr(65) below run past its end.
    ASSERT_EQ(sig.size(), 129u);
    EXPECT_EQ(sig[64], '_');
    EXPECT_TRUE(is_lower_hex(sig.substr(0, 64))) << sig;
    // The sample carries no signature entry, so its canonical text can be hashed as it stands; the
    // second half hashes the signing text alone.
    EXPECT_EQ(sig.substr(0, 64), engine::Crypto::sha256_hex(Json::write_canonical(Variant(sample_export()))));
    EXPECT_EQ(sig.substr(65), engine::Crypto::sha256_hex(SaveManager::签名密钥()));

    const std::string& text = SaveManager::签名密钥();
    EXPECT_EQ(text.size(), 19u);
    for (char c : text) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << "ASCII only";
}

struct SignPair {
    const char* what;
    const char* a;
    const char* b;
    bool alike;
};
// GoogleTest finds this by argument type and prints the pair's name in its output instead of the
// raw bytes of the struct.
void PrintTo(const SignPair& p, std::ostream* os) { *os << p.what; }

class SignatureCompareTest : public SaveImportTest, public ::testing::WithParamInterface<SignPair> {};

TEST_P(SignatureCompareTest, SignsAlikeOnlyWhenTheCanonicalFormIsTheSame) {
    const SignPair& c = GetParam();
    const Variant a = Json::parse_or_nil(c.a), b = Json::parse_or_nil(c.b);
    ASSERT_TRUE(a.is_dict() && b.is_dict()) << c.what;
    const std::string sa = SaveManager::生成存档签名(a.dict_ref()), sb = SaveManager::生成存档签名(b.dict_ref());
    // Pairs that are alike must match over all 129 characters. For the others only the first 64
    // can differ, because both are signed with the same text; comparing the whole would hide which
    // half changed.
    if (c.alike) {
        EXPECT_EQ(sa, sb) << c.what;
    } else {
        EXPECT_NE(sa.substr(0, 64), sb.substr(0, 64)) << c.what;
        EXPECT_EQ(sa.substr(65), sb.substr(65)) << "the second half never depends on the save";
    }
}

// The first five pairs show what the canonical form evens out: whole reals, empty lists against
// empty objects, key order and the top-level signature. The rest show what it must keep apart,
// such as null against an empty object, or a signature entry one level down, which counts as
// ordinary data.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SignatureCompareTest,
    ::testing::Values(
        SignPair{"5 and 5.0", R"({"player": {"level": 5}})", R"({"player": {"level": 5.0}})", true},
        SignPair{"[] and {}", R"({"skills": {"unlocked": []}})", R"({"skills": {"unlocked": {}}})", true},
        SignPair{"key order", R"({"a": 1, "b": {"x": 1, "y": 2}})", R"({"b": {"y": 2, "x": 1}, "a": 1})", true},
        SignPair{"whole reals deep in lists", R"({"i": {"l": [[1, 2.0], {"v": -3}]}})",
                 R"({"i": {"l": [[1.0, 2], {"v": -3.0}]}})", true},
        SignPair{"top-level signature left out", R"({"p": {}, "_signature": "x"})", R"({"p": {}})", true},
        SignPair{"a deep list element", R"({"inventory": {"equipment": [{"equip_data": {"词条": [{"value": 5}]}}]}})",
                 R"({"inventory": {"equipment": [{"equip_data": {"词条": [{"value": 6}]}}]}})", false},
        SignPair{"a text", R"({"player": {"name": "青云"}})", R"({"player": {"name": "青雲"}})", false},
        SignPair{"a key", R"({"player": {"level": 5}})", R"({"player": {"Level": 5}})", false},
        SignPair{"5 and 5.5", R"({"player": {"level": 5}})", R"({"player": {"level": 5.5}})", false},
        SignPair{"a number and its text", R"({"player": {"level": 5}})", R"({"player": {"level": "5"}})", false},
        SignPair{"list order", R"({"s": {"u": ["a", "b"]}})", R"({"s": {"u": ["b", "a"]}})", false},
        SignPair{"a signature deeper down", R"({"p": {"_signature": "x"}})", R"({"p": {"_signature": "y"}})", false},
        SignPair{"null and an empty object", R"({"p": {"n": null}})", R"({"p": {"n": {}}})", false}));

TEST_F(SaveImportTest, VerifyAcceptsAMatchingMissingOrEmptySignatureOnly) {
    Dictionary exp = sample_export();
    EXPECT_TRUE(SaveManager::验证存档签名(exp)) << "no signature";
    exp.set("_signature", "");
    EXPECT_TRUE(SaveManager::验证存档签名(exp)) << "empty signature";

    // The entry still holds the empty text while the new signature is computed. That does no harm,
    // since the top-level entry is left out of the digest; for the same reason the save still
    // verifies once the entry is filled in.
    exp.set("_signature", SaveManager::生成存档签名(exp));
    EXPECT_TRUE(SaveManager::验证存档签名(exp));

    // Through JSON text and back, with every whole number read back as a real.
    const Variant again = ints_as_floats(Json::parse_or_nil(Json::write_compact(Variant(exp))));
    EXPECT_TRUE(SaveManager::验证存档签名(again.as_dict()));
    EXPECT_TRUE(SaveManager::验证存档签名(parse_dict(Json::write_indented(Variant(exp)))));

    // The copy is deep because the edit below goes through nested references, and exp is needed
    // unchanged afterwards. Only one value moves, from 5 to 6, four containers down.
    Dictionary tampered = exp.duplicate(true);
    tampered.get_dict("inventory").get_array("equipment")[0].dict_ref().get_dict("equip_data").get_array("词条")[0]
        .dict_ref().set("value", 6);
    EXPECT_FALSE(SaveManager::验证存档签名(tampered)) << "a change deep in the bag";

    Dictionary wrong = exp.duplicate(true);
    // The right length alone is not enough: this text has no separator at index 64 and matches
    // neither digest.
    wrong.set("_signature", std::string(129, 'a'));
    EXPECT_FALSE(SaveManager::验证存档签名(wrong));
    wrong.set("_signature", 12345);
    EXPECT_FALSE(SaveManager::验证存档签名(wrong)) << "a signature that is not text";
}

TEST_F(SaveImportTest, SigningTextIsASettingOfNineteenAsciiCharacters) {
    // Held as a copy, so that it stays the old text whatever the setter does.
    const std::string shipped = SaveManager::签名密钥();
    const Dictionary exp = sample_export();
    const std::string before = SaveManager::生成存档签名(exp);

    // Each text breaks one rule: 5 characters, 20 characters, 19 bytes of which the last is not
    // ASCII, and none at all. A refused text must leave the current one in place.
    for (std::string_view bad : {"short", "twenty-characters-xx", "zelvoran-save-sig-\xe4", ""}) {
        EXPECT_FALSE(SaveManager::设置签名密钥(bad)) << bad;
    }
    EXPECT_EQ(SaveManager::签名密钥(), shipped);

    ASSERT_TRUE(SaveManager::设置签名密钥("another-signing-key"));
    const std::string after = SaveManager::生成存档签名(exp);
    // The first half covers the save only, so it survives the change of text; the second half is
    // what makes the older signature fail below.
    EXPECT_EQ(after.substr(0, 64), before.substr(0, 64));
    EXPECT_EQ(after.substr(65), engine::Crypto::sha256_hex("another-signing-key"));
    // A save signed with one text does not verify under another.
    Dictionary signed_exp = exp.duplicate(true);
    signed_exp.set("_signature", before);
    EXPECT_FALSE(SaveManager::验证存档签名(signed_exp));
    SaveManager::重置签名密钥();
    EXPECT_TRUE(SaveManager::验证存档签名(signed_exp));
}

TEST_F(SaveImportTest, SigningTextFromTheEnvironmentAndABadOneIsNeverLogged) {
    const char* old = std::getenv("ZELVORAN_SIGNING_TEXT");
    // Copied before setenv, which may invalidate the pointer from getenv. The optional keeps a
    // variable that was not set apart from one set to empty text.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const std::string shipped = SaveManager::签名密钥();

    ::setenv("ZELVORAN_SIGNING_TEXT", "env-signing-text-19", 1);
    // The reset is what reads the variable again; setenv alone does not replace a text already
    // loaded.
    SaveManager::重置签名密钥();
    EXPECT_EQ(SaveManager::签名密钥(), "env-signing-text-19");

    ::setenv("ZELVORAN_SIGNING_TEXT", "too-short-secret", 1);
    // This text has 16 characters instead of 19, so the reset falls back to the former text and
    // logs a warning.
    SaveManager::重置签名密钥();
    EXPECT_EQ(SaveManager::签名密钥(), shipped);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[SaveManager] 签名密钥设置无效"));
    // Neither the refused text nor the one in use may show up in any line, so the warning can say
    // only that the setting is invalid.
    for (const engine::LogLine& l : logs().lines()) {
        EXPECT_EQ(l.text.find("too-short-secret"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find(shipped), std::string::npos) << l.text;
    }

    // The environment belongs to the whole process. It has to be put back before TearDown, whose
    // reset reads it again.
    if (saved) {
        ::setenv("ZELVORAN_SIGNING_TEXT", saved->c_str(), 1);
    } else {
        ::unsetenv("ZELVORAN_SIGNING_TEXT");
    }
}

// ---------------------------------------------------------------------------------------------
// Whole-save import

TEST_F(SaveImportTest, ImportWritesEveryShardAndTheExportReadsItBack) {
    Dictionary exp = sample_export();
    exp.set("_signature", SaveManager::生成存档签名(exp));
    // Moves the clock off its start, so the stamp checked below can only come from the time of the
    // import.
    engine::Clock::advance(300);
    ASSERT_TRUE(sm().导入存档(0, exp));

    // The signature is text at the top level beside the shards, and must not become a shard file
    // of its own.
    EXPECT_FALSE(UserDir::exists("save_0/_signature.json"));
    const Dictionary meta = read_dict("save_0/meta.json");
    EXPECT_EQ(meta.get_int("created_at"), 1735689600) << "the imported meta keeps its keys";
    EXPECT_EQ(meta.get_int("updated_at"), static_cast<int64_t>(kStartUnixTime) + 300) << "with a new updated_at";
    EXPECT_TRUE(UserDir::is_file("save_0/account.json")) << "the slot folder's own account file";

    Dictionary back = sm().导出存档(0);
    // The import stamped a new time, so the sample's value is put back before comparing. The
    // signature is dropped from the other side because the export does not carry one.
    back.get_dict("meta").set("updated_at", 1735689700);
    Dictionary expected = exp.duplicate(true);
    expected.erase("_signature");
    // Canonical text is compared so that key order, or 12 read back as 12.0, does not count as a
    // difference.
    EXPECT_EQ(Json::write_canonical(Variant(back)), Json::write_canonical(Variant(expected)));
}

TEST_F(SaveImportTest, ImportSkipsEntriesThatAreNotObjectsNamingTheType) {
    // An older file is in place first, so the test can tell a skipped entry from one that was
    // written empty.
    ASSERT_TRUE(UserDir::write_atomic("save_0/player.json", R"({"name": "旧"})"));
    Dictionary exp = sample_export();
    exp.set("player", Array{1, 2});
    exp.set("n_nil", Variant());
    exp.set("n_bool", true);
    exp.set("n_int", 3);
    exp.set("n_float", 2.5);
    exp.set("n_string", "text");
    sm().导入存档(0, exp);

    EXPECT_EQ(read_dict("save_0/player.json").get_string("name"), "旧") << "left as it was";
    EXPECT_EQ(read_dict("save_0/progress.json").get_int("highest_cleared_level"), 7) << "the others are written";
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[SaveManager] 导入存档时跳过非字典分片：player (实际类型=ARRAY)"));
    // The entry name is built from the type name, so INT checks n_int, both in the warning and as
    // a file that must not exist.
    for (const char* type : {"NIL", "BOOL", "INT", "FLOAT", "STRING"}) {
        const std::string name = "n_" + engine::str::to_lower_ascii(type);
        EXPECT_TRUE(logs().contains(LogChannel::WARNING, "跳过非字典分片：" + name + " (实际类型=" + type + ")")) << type;
        EXPECT_FALSE(UserDir::exists("save_0/" + name + ".json")) << type;
    }
}

TEST_F(SaveImportTest, ImportRefusesNamesThatAreNotPlainFileNames) {
    Dictionary exp;
    // The length 8 keeps the zero byte and what follows it; without it the string would end at
    // "nul", a plain name that is accepted.
    const std::vector<std::string> refused = {"",    ".",   "..",      "../escaped", "sub/inner", "back\\slash",
                                              "/abs", "C:x", std::string("nul\0byte", 8), "line\nbreak"};
    for (const std::string& name : refused) exp.set(name, Dictionary{{"x", 1}});
    exp.set("player", Dictionary{{"name", "新"}});
    sm().导入存档(0, exp);

    EXPECT_EQ(read_dict("save_0/player.json").get_string("name"), "新");
    // Only the player and the meta were written, all inside the slot folder.
    std::vector<std::string> files = UserDir::list_files("save_0");
    // The save handed over has no meta entry, so meta.json comes from the import's own stamp.
    EXPECT_EQ(files, (std::vector<std::string>{"meta.json", "player.json"}));
    EXPECT_TRUE(UserDir::list_dirs("save_0").empty());
    // "../escaped" taken as a path would land here, one level above the slot folder, and
    // "sub/inner" would have made a folder inside it.
    EXPECT_FALSE(UserDir::exists("escaped.json"));
    EXPECT_EQ(logs().count("[SaveManager] 导入存档时跳过非法分片名："), refused.size());
}

TEST_F(SaveImportTest, ImportReportsAFileThatCouldNotBeWritten) {
    {
        // Writes to skills.json fail only while this object lives, hence the inner block. The
        // import reports failure, yet shards such as the player are still written, so a false
        // result does not mean an untouched slot.
        const test::WriteSpy fail("skills.json", /*fail=*/true);
        EXPECT_FALSE(sm().导入存档(0, sample_export()));
    }
    EXPECT_TRUE(UserDir::is_file("save_0/player.json"));
    EXPECT_FALSE(UserDir::exists("save_0/skills.json"));
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[SaveManager] 无法写入文件: "));
}

// ---------------------------------------------------------------------------------------------
// Single shards

TEST_F(SaveImportTest, SingleShardRoundTripsAsObjectAndAsText) {
    EXPECT_EQ(sm().导出分片JSON(0, "player"), "{}") << "a missing file";
    EXPECT_TRUE(sm().导出分片(0, "account").empty());

    ASSERT_TRUE(sm().导入分片(0, "player", Dictionary{{"name", "青云"}, {"level", 3}}));
    EXPECT_TRUE(sm().存档是否存在(0)) << "the import stamps the meta";
    EXPECT_EQ(sm().导出分片(0, "player").get_int("level"), 3);
    // Compact text with the keys in the order they were set, not sorted.
    EXPECT_EQ(sm().导出分片JSON(0, "player"), R"({"name":"青云","level":3})");

    ASSERT_TRUE(sm().导入分片JSON(0, "skills", R"({"unlocked": ["a"]})"));
    EXPECT_EQ(sm().导出分片(0, "skills").get_array("unlocked").size(), 1u);

    // Two separate refusals: this text does not parse, while the list further down parses but is
    // not an object. Neither may replace the shard stored before.
    EXPECT_FALSE(sm().导入分片JSON(0, "skills", "{not json"));
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[SaveManager] 云端数据解析失败: skills"));
    EXPECT_FALSE(sm().导入分片JSON(0, "skills", "[1, 2]")) << "a shard is an object";
    EXPECT_EQ(sm().导出分片(0, "skills").get_array("unlocked").size(), 1u) << "left as it was";
}

TEST_F(SaveImportTest, EveryShardOperationRefusesNamesThatAreNotPlainFileNames) {
    // Real files wait where "../secret" and "sub/x" would lead, so a name let through would show
    // as data read or as a changed value.
    ASSERT_TRUE(UserDir::write_atomic("secret.json", R"({"k": 1})"));
    ASSERT_TRUE(UserDir::write_atomic("save_0/sub/x.json", R"({"k": 2})"));
    for (const std::string& name : {std::string(""), std::string(".."), std::string("../secret"), std::string("sub/x"),
                                   std::string("sub\\x"), std::string("/etc/passwd"), std::string("a\0b", 3)}) {
        // The count below is per name: two exports and two imports, each logging one refusal, make
        // 4.
        logs().clear();
        EXPECT_TRUE(sm().导出分片(0, name).empty()) << name;
        EXPECT_EQ(sm().导出分片JSON(0, name), "{}") << name;
        EXPECT_FALSE(sm().导入分片(0, name, Dictionary{{"k", 9}})) << name;
        EXPECT_FALSE(sm().导入分片JSON(0, name, R"({"k": 9})")) << name;
        EXPECT_EQ(logs().count("[SaveManager] 拒绝非法分片名: "), 4u) << name;
    }
    EXPECT_EQ(read_dict("secret.json").get_int("k"), 1);
    EXPECT_EQ(read_dict("save_0/sub/x.json").get_int("k"), 2);
    EXPECT_FALSE(UserDir::exists("save_0/meta.json")) << "a refused import does not touch the slot";
}

// The name check is static and needs no save or user folder, so this runs without the fixture.
TEST(SaveShardNameTest, PlainFileNamesOnly) {
    // "..." and "a..b" are allowed: dots are refused only when the whole name is "." or "..", or
    // when a separator comes with them.
    for (std::string_view ok : {"player", "meta", "account", "玩家", "a.b", "...", "a..b"}) {
        EXPECT_TRUE(SaveManager::是合法分片名(ok)) << ok;
    }
    for (std::string_view bad : {"", ".", "..", "../x", "x/..", "a/b", "a\\b", "/a", "C:a", "tab\there"}) {
        EXPECT_FALSE(SaveManager::是合法分片名(bad)) << bad;
    }
    // The length 3 keeps the zero byte in view; without it the name would be just "a", which is
    // allowed.
    EXPECT_FALSE(SaveManager::是合法分片名(std::string_view("a\0b", 3)));
}

}  // namespace
