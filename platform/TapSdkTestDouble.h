#pragma once
// A scriptable stand-in for the store SDK, for tests on machines that have none. It records
// every request, keeps archives in memory and, unless told otherwise, answers each request the
// way the SDK does: later, at the end of the frame, through the signals.
//
// Scripting: switch auto_answer off and emit the signals by hand; make the next request of a
// kind fail with fail_next; set logged_in; put archives in place with add_archive.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"
#include "platform/TapSdk.h"

class TapSdkTestDouble : public TapSdk {
public:
    struct Call {
        std::string name;     // "isLogin" is not recorded; the four requests are
        engine::Array args;   // the request's arguments, metadata as a copy
        std::string file;     // create and update: the file's text when the request came
        bool file_read = false;
    };
    struct Archive {
        std::string uuid;
        std::string file_id;
        engine::Dictionary metadata;
        std::string data;  // the stored file, as text
    };

    TapSdkTestDouble();
    std::string_view class_name() const override { return "TapSdkTestDouble"; }

    bool logged_in = true;
    bool auto_answer = true;
    // List answers as an object {"archives": [...]} instead of a bare list.
    bool list_as_object = false;
    std::vector<Call> calls;
    std::vector<Archive> archives;

    // The next request of that name ("create_cloud_archive", ...) answers
    // onCloudSaveError(code, message) instead, also with auto_answer off.
    void fail_next(std::string_view request, int64_t code, std::string_view message);
    // Adds an archive with the next ids ("archive-N", "file-N") holding this text.
    Archive& add_archive(std::string_view data, const engine::Dictionary& metadata = {});
    Archive* find_archive(std::string_view uuid);

    size_t count(std::string_view request) const;
    // The latest recorded request of that name, or nullptr.
    const Call* last(std::string_view request) const;

    bool isLogin() const override { return logged_in; }
    void create_cloud_archive(const engine::Dictionary& metadata, std::string_view path) override;
    void update_cloud_archive(std::string_view uuid, const engine::Dictionary& metadata,
                              std::string_view path) override;
    void get_cloud_archive_list() override;
    void get_cloud_archive_data(std::string_view uuid, std::string_view file_id) override;

    // The JSON text of one archive as creation and update answers give it.
    static std::string archive_json(const Archive& a);

private:
    struct Failure {
        std::string request;
        int64_t code;
        std::string message;
    };
    Call& record(std::string_view name, engine::Array args);
    // Takes a scripted failure for this request and answers it; true when there was one.
    bool answer_failure(std::string_view request);
    void later(std::function<void()> f);

    std::vector<Failure> failures_;
    int64_t next_id_ = 1;
};
