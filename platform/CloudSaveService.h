#pragma once
// The operations and answering signals of the cloud-save add-on's node "CloudSave". Every
// request answers later through its signal (a server would take a while), never from inside
// the call, so a caller connects first and then asks.
//
// Answers, arguments in order:
//   login_completed            (success, message)
//   logged_out                 ()
//   region_list_completed      (success, message, regions)   a region: "id", "名称", "说明", "状态"
//   download_completed         (success, slot, data)         data: a whole-save export; {} = none there
//   upload_completed           (success, slot, message)
//   account_refresh_completed  (success, message, account)
//   redeem_completed           (success, message, gift_name, rewards)
//   signin_config_completed    (success, message, config, status)
//   signin_claim_completed     (success, message, day, rewards)
//   mail_list_completed        (success, message, mails)     newest first; a mail: "id", "title",
//                                                            "body", "from", "sent_at" (Unix s),
//                                                            "rewards", "claimed"
//   mail_claim_completed       (success, message, id, rewards)
//   mail_delete_completed      (success, message, id)
//   save_info_completed        (success, slot, info)         info: "exists", "uploaded_at" (Unix s, 0 = never)
//
// Pushed by the add-on on its own (the local stand-in never does):
//   大区状态变化               (state)    "开放", "维护", "关闭" or another word
//   账号异常                   (reason)
//
// Saves belong to the logged-in account and the region chosen with select_region.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/scene/Node.h"
#include "platform/CloudSave.h"

namespace cloud {

class CloudSaveService : public engine::Node, public AccountFieldUpdater {
public:
    CloudSaveService() : engine::Node(节点名) {}
    std::string_view class_name() const override { return "CloudSaveService"; }

    engine::Signal login_completed{this, "login_completed"};
    engine::Signal logged_out{this, "logged_out"};
    engine::Signal region_list_completed{this, "region_list_completed"};
    engine::Signal download_completed{this, "download_completed"};
    engine::Signal upload_completed{this, "upload_completed"};
    engine::Signal account_refresh_completed{this, "account_refresh_completed"};
    engine::Signal redeem_completed{this, "redeem_completed"};
    engine::Signal signin_config_completed{this, "signin_config_completed"};
    engine::Signal signin_claim_completed{this, "signin_claim_completed"};
    engine::Signal mail_list_completed{this, "mail_list_completed"};
    engine::Signal mail_claim_completed{this, "mail_claim_completed"};
    engine::Signal mail_delete_completed{this, "mail_delete_completed"};
    engine::Signal save_info_completed{this, "save_info_completed"};
    engine::Signal 大区状态变化{this, "大区状态变化"};
    engine::Signal 账号异常{this, "账号异常"};

    // ---- Account
    virtual bool is_logged_in() const = 0;
    virtual std::string username() const = 0;
    virtual std::string account_id() const = 0;
    // A login kept in "login.cfg" from an earlier "remember me" login.
    virtual bool has_remembered_login() const = 0;
    virtual std::string remembered_username() const = 0;
    virtual void login(std::string_view user, std::string_view password, bool remember) = 0;
    virtual void register_account(std::string_view user, std::string_view password, bool remember) = 0;
    virtual void login_remembered() = 0;
    // Drops the remembered login (this device only).
    virtual void forget_login() = 0;
    virtual void logout() = 0;
    virtual void refresh_account() = 0;

    // ---- Regions and whole saves
    virtual void get_region_list() = 0;
    // The region whose saves download_save and upload_save reach.
    virtual void select_region(std::string_view region_id) = 0;
    virtual std::string current_region() const = 0;
    virtual void download_save(int64_t slot) = 0;
    virtual void upload_save(int64_t slot, const engine::Dictionary& data) = 0;

    // ---- Gifts and daily sign-in
    virtual void redeem_code(std::string_view code) = 0;
    virtual void get_signin_config() = 0;
    virtual void claim_signin() = 0;

    // ---- Mail and the cloud save's details. A node without them answers each with a failure
    // at the end of the frame.
    virtual void get_mail_list();
    // Takes a mail's rewards once: the answer hands them over, a second claim fails.
    virtual void claim_mail(std::string_view id);
    // Only a mail without rewards left to claim can go.
    virtual void delete_mail(std::string_view id);
    // Whether the current account and region hold a save for the slot, and when it was sent.
    virtual void get_save_info(int64_t slot);
};

// The add-on's node in the tree of `any`, when it is there and offers these operations.
CloudSaveService* find_service(const engine::Node& any);

// The scenes of the add-on's folder, registered by the add-on itself.
inline constexpr std::string_view 登录页场景 = "addons/云存档插件/云存档登录";
inline constexpr std::string_view 软键盘场景 = "addons/云存档插件/软键盘";
// The login page's node name under the root, while it is open.
inline constexpr std::string_view 登录页节点名 = "云存档登录";

}  // namespace cloud
