#pragma once
// Consistency check of the read-only tables under 数据/: forms, keys and types, ids,
// cross-references and the ids the code relies on. Test code only; the game never runs it.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Variant.h"

namespace datacheck {

struct DataIssue {
    std::string file;    // table file name, e.g. "功法.json"
    std::string record;  // record id (or "#index"), "" for the file itself
    std::string key;     // offending key path, "" when the record as a whole is wrong
    std::string message;
};

class DataChecker {
public:
    // The JSON tables the game reads, in the order of the data design.
    static const std::vector<std::string>& table_names();

    // Reads every table from a data folder. A missing or unparsable file is kept as an issue.
    void load_dir(const std::string& data_dir);
    // Sets one table from text, as a file would give it (fixtures).
    void set_text(const std::string& file, const std::string& text);
    void set(const std::string& file, const engine::Variant& value);
    // The table as loaded (NIL when missing); fixtures edit it in place.
    engine::Variant& table(const std::string& file);
    // Folder that holds 资源/ for the resource-path report; empty skips that report.
    void set_resource_root(const std::string& root) { resource_root_ = root; }

    // A deep copy, so that a fixture can break its copy without touching the original.
    DataChecker clone() const;

    // Runs every check; answers the problems found (empty when the data is consistent).
    std::vector<DataIssue> check();
    // Resource paths that name no packaged file. Reported apart: the game ships no art and
    // draws stand-ins, so a missing picture is expected and never fatal.
    const std::vector<DataIssue>& missing_resources() const { return missing_resources_; }

    static std::string format(const DataIssue& issue);

private:
    struct Ctx {
        DataChecker* self;
        std::string file;
        std::string record;
        void error(const std::string& key, const std::string& message) const;
    };

    Ctx ctx(const std::string& file, const std::string& record = "") { return Ctx{this, file, record}; }
    void issue(const std::string& file, const std::string& record, const std::string& key, const std::string& msg);
    void resource(const Ctx& c, const std::string& key, const engine::Variant& path);

    // Typed key checks; each reports a missing key or a wrong type and answers whether it holds.
    bool need_string(const Ctx& c, const engine::Dictionary& d, const std::string& key, bool non_empty = false);
    bool need_int(const Ctx& c, const engine::Dictionary& d, const std::string& key);
    bool need_number(const Ctx& c, const engine::Dictionary& d, const std::string& key);
    bool need_bool(const Ctx& c, const engine::Dictionary& d, const std::string& key);
    bool need_array(const Ctx& c, const engine::Dictionary& d, const std::string& key);
    bool need_dict(const Ctx& c, const engine::Dictionary& d, const std::string& key);
    bool opt_type(const Ctx& c, const engine::Dictionary& d, const std::string& key, const char* kind);
    // The one check under them: `fits` says whether the value is of the kind; `missing` and
    // `expected` name the kind in the two messages; a whole number's wrong value is shown too.
    static bool need_kind(const Ctx& c, const engine::Variant& v, const std::string& key,
                          bool (*fits)(const engine::Variant&), const char* missing, const char* expected,
                          bool show_value = false);

    // Top-level forms; answer the container or an empty one after reporting.
    engine::Array list_table(const std::string& file);
    engine::Dictionary object_table(const std::string& file);
    static std::string record_id(const engine::Variant& rec, const char* id_key, size_t index);

    void check_items();
    void check_gems();
    void check_skills();
    void check_buffs();
    void check_maps();
    void check_modifiers();
    void check_difficulty();
    void check_monsters();
    void check_specials();
    void check_boss_skills();
    void check_talents();
    void check_rebirth();
    void check_titles();
    void check_pets_wings();
    void check_quests();
    void check_market();
    void check_combine();
    void check_enhancement();
    void check_potions();
    void check_drop_rules();
    void check_misc();

    // Item id -> raw category of the catalogue (掉落物品, 换界石列表, gem table, built-in upgrade card).
    bool item_known(const std::string& id) const { return item_type_.count(id) > 0; }
    void check_item_ref(const Ctx& c, const std::string& key, const std::string& id, const std::string& type);

    std::map<std::string, engine::Variant> tables_;
    std::map<std::string, std::string> load_errors_;
    std::string resource_root_;
    std::vector<DataIssue> issues_;
    std::vector<DataIssue> missing_resources_;
    std::map<std::string, std::string> item_type_;
    std::set<std::string> skill_ids_;
    std::map<std::string, std::string> skill_category_;
    std::set<int64_t> map_ids_;
    std::set<std::string> template_ids_;
    std::set<std::string> boss_template_ids_;
};

}  // namespace datacheck
