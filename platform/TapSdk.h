#pragma once
// The store platform's SDK (TapTap): login state and cloud-save archives. It exists only on
// Android, as a node under the root named "TapSdk"; anywhere else there is no such node and
// callers treat the service as absent.
//
// Requests return nothing: every answer arrives later through one of the signals, and answers
// carry no request id, so a caller matches them to what it asked last.
//
// This class is the absent service as well as the interface: not logged in, and requests that
// are never answered. A platform binding (or a test double) overrides the operations.
#include <optional>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class TapSdk : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "TapSdk";

    TapSdk();
    ~TapSdk() override;
    std::string_view class_name() const override { return "TapSdk"; }

    // Whether this system can carry the SDK at all: Android builds only. Tests may pretend
    // otherwise; nullopt asks the build again.
    static bool 平台支持();
    static void 设置平台支持(std::optional<bool> 支持);

    // ---- Operations
    virtual bool isLogin() const { return false; }
    // metadata: "slot", "name", "summary", "playtime". path: absolute path of the file to store.
    virtual void create_cloud_archive(const engine::Dictionary& metadata, std::string_view path);
    virtual void update_cloud_archive(std::string_view uuid, const engine::Dictionary& metadata,
                                      std::string_view path);
    virtual void get_cloud_archive_list();
    virtual void get_cloud_archive_data(std::string_view uuid, std::string_view file_id);

    // ---- Answers
    // (archive JSON text)
    engine::Signal onCloudSaveArchiveCreated{this, "onCloudSaveArchiveCreated"};
    engine::Signal onCloudSaveArchiveUpdated{this, "onCloudSaveArchiveUpdated"};
    // (JSON text: a list of archives, or an object holding one under "archives")
    engine::Signal onCloudSaveArchiveList{this, "onCloudSaveArchiveList"};
    // (the archive file as Base64 text)
    engine::Signal onCloudSaveArchiveData{this, "onCloudSaveArchiveData"};
    // (code int, message text)
    engine::Signal onCloudSaveError{this, "onCloudSaveError"};
    // (code int, JSON text); code 0 is a login
    engine::Signal onLoginResult{this, "onLoginResult"};
};
