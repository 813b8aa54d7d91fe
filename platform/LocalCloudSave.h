#pragma once
// A local, file-backed stand-in for the cloud-save add-on, so that the login, region, upload,
// redeem and sign-in roads run and can be tested without a server. Everything it keeps lies
// under "cloud_local/" in the per-user folder:
//
//   accounts.json                         accounts: name, salted password hash, login tokens,
//                                         account fields, used gift codes, sign-in state,
//                                         mailbox, upload times
//   saves/<account id>/<region>/save_<slot>.json   whole-save exports
//   regions.json, redeem_codes.json       optional replacements of the built-in lists
//
// Passwords are never stored: an account keeps a salted, stretched SHA-256 of its password.
// "Remember me" writes "login.cfg" (section "login": "username" and, as "password", a random
// login token whose hash the account keeps), so the file never holds the password either.
//
// Mail: every account's mailbox opens with a welcome gift; a redeemed gift code leaves a notice
// of what it granted (granted on the spot by the redeem dialog, so nothing to claim), and a
// finished seven-day sign-in cycle sends a bonus to claim. A claim is written to disk before it
// is answered, so a mail pays once.
//
// Answers arrive after a short latency (real time), or at the end of the frame with a latency
// of 0. The scenes of the add-on (login page, soft keyboard) are registered by register_scenes.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/scene/SceneRegistry.h"
#include "platform/CloudSaveService.h"
#include "platform/ScriptedFailures.h"

namespace cloud {

class LocalCloudSave : public CloudSaveService {
public:
    static constexpr std::string_view 账号文件 = "cloud_local/accounts.json";
    static constexpr std::string_view 大区文件 = "cloud_local/regions.json";
    static constexpr std::string_view 兑换码文件 = "cloud_local/redeem_codes.json";
    static constexpr std::string_view 存档目录 = "cloud_local/saves";
    static constexpr std::string_view 登录文件 = "login.cfg";
    static constexpr std::string_view 默认登录后场景 = "场景/主界面/选择大区页面";
    static constexpr int64_t 默认哈希轮数 = 10000;
    static constexpr int64_t 最多记住令牌 = 5;
    static constexpr int64_t 签到周期天数 = 7;
    // Mails kept per account; past it the oldest mails with nothing left to claim go.
    static constexpr int64_t 邮箱上限 = 50;

    LocalCloudSave();
    ~LocalCloudSave() override;
    std::string_view class_name() const override { return "LocalCloudSave"; }

    // Registers the login page and the soft keyboard in the registry.
    static void register_scenes(engine::SceneRegistry& registry);

    // ---- Settings (tests and the run-mode set-up)
    void set_latency(double seconds) { latency_ = seconds < 0 ? 0 : seconds; }
    double latency() const { return latency_; }
    // Replaces the region list (an empty list goes back to the file or the built-in one).
    void set_regions(const engine::Array& regions) { regions_override_ = regions; }
    // Rounds of the stretched hash for passwords set from now on (each account keeps its own).
    void set_hash_rounds(int64_t rounds) { hash_rounds_ = rounds < 1 ? 1 : rounds; }
    // The next call of the named operation ("login", "download_save", ...) fails with message.
    void fail_next(std::string_view operation, std::string_view message = "网络异常，请稍后重试");
    // Where the add-on's login page leads after a login.
    void set_after_login_scene(std::string_view path) { after_login_scene_ = path; }
    const std::string& after_login_scene() const { return after_login_scene_; }

    static engine::Array builtin_regions();
    static engine::Dictionary builtin_redeem_codes();
    static engine::Array builtin_signin_days();
    // The region list in force: set_regions, else regions.json (a list of objects), else built-in.
    engine::Array regions() const;
    // An id that can name a folder: 1 to 32 of A-Z a-z 0-9 _ -.
    static bool is_safe_id(std::string_view id);
    // Checks of the login form; "" when fine, else the message.
    static std::string check_username(std::string_view user);
    static std::string check_password(std::string_view password);

    // ---- CloudSaveService
    bool is_logged_in() const override { return !user_key_.empty(); }
    std::string username() const override { return user_name_; }
    std::string account_id() const override { return account_id_; }
    bool has_remembered_login() const override;
    std::string remembered_username() const override;
    void login(std::string_view user, std::string_view password, bool remember) override;
    void register_account(std::string_view user, std::string_view password, bool remember) override;
    void login_remembered() override;
    void forget_login() override;
    void logout() override;
    void refresh_account() override;
    void get_region_list() override;
    void select_region(std::string_view region_id) override;
    std::string current_region() const override { return region_; }
    void download_save(int64_t slot) override;
    void upload_save(int64_t slot, const engine::Dictionary& data) override;
    void redeem_code(std::string_view code) override;
    void get_signin_config() override;
    void claim_signin() override;
    void update_account_field(std::string_view field, const engine::Variant& value) override;
    void get_mail_list() override;
    void claim_mail(std::string_view id) override;
    void delete_mail(std::string_view id) override;
    void get_save_info(int64_t slot) override;

    static engine::Dictionary welcome_mail();
    static engine::Array signin_cycle_bonus();
    // Puts a mail into the logged-in account's mailbox and writes it; false when logged out or
    // the write failed.
    bool send_mail(std::string_view title, std::string_view body, const engine::Array& rewards,
                   bool claimed = false);
    // The name and state of a region id in the list in force ({} when unknown).
    engine::Dictionary region_info(std::string_view region_id) const;

    // The file of a slot's save in the current account and region ("" when there is none).
    std::string save_path(int64_t slot) const;

private:
    template <class F>
    void answer(F f);
    bool take_failure(std::string_view operation, std::string& message);
    void load_accounts() const;
    bool save_accounts() const;
    // The record of the logged-in account, or nullptr.
    engine::Dictionary* current_record();
    enum class Remember { NEW_TOKEN, KEEP, FORGET };
    void become_logged_in(const std::string& key, const engine::Dictionary& record, Remember remember);
    // Makes a login token, keeps its hash in the record and writes "login.cfg".
    void remember_login(engine::Dictionary& record, const std::string& name);
    static std::string stretch(std::string_view salt, std::string_view password, int64_t rounds);
    static std::string random_hex(size_t bytes);
    static bool same_text(std::string_view a, std::string_view b);
    // The sign-in state of a record for today, with a finished cycle started anew.
    engine::Dictionary signin_status(engine::Dictionary& record) const;
    // The record's mailbox, opened with the welcome gift the first time.
    engine::Array mailbox(engine::Dictionary& record);
    void add_mail(engine::Dictionary& record, engine::Dictionary mail);

    double latency_ = 0.25;
    int64_t hash_rounds_ = 默认哈希轮数;
    engine::Array regions_override_;
    ScriptedFailures failures_;
    std::string after_login_scene_{默认登录后场景};

    mutable engine::Dictionary accounts_;  // lower-case name to record
    mutable bool accounts_loaded_ = false;
    std::string user_key_;  // lower-case name; "" when logged out
    std::string user_name_;
    std::string account_id_;
    std::string region_;
};

}  // namespace cloud
