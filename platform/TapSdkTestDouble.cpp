/*
 * Plays the store service in memory. A request is recorded first, then matched against the
 * scripted failures, then answered from archives unless auto_answer is off, in which case archives
 * stays untouched. Answers go out through call_deferred, so no signal fires inside the request
 * itself. Their payloads are built at request time and captured by value, so later changes to
 * archives do not reach an answer already queued.
 */
#include "platform/TapSdkTestDouble.h"

#include <functional>

#include "engine/core/Json.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileSystem.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

TapSdkTestDouble::TapSdkTestDouble() = default;

void TapSdkTestDouble::fail_next(std::string_view request, int64_t code, std::string_view message) {
    failures_.push_back({std::string(request), code, std::string(message)});
}

TapSdkTestDouble::Archive& TapSdkTestDouble::add_archive(std::string_view data, const Dictionary& metadata) {
    // One counter numbers new archives and also the files of updates: after archive-1 is updated
    // to file-2, the next archive is archive-3 with file-3.
    const int64_t n = next_id_++;
    archives.push_back({"archive-" + std::to_string(n), "file-" + std::to_string(n), metadata.duplicate(true),
                        std::string(data)});
    // The reference points into the vector, so a later addition that makes it grow invalidates it.
    return archives.back();
}

TapSdkTestDouble::Archive* TapSdkTestDouble::find_archive(std::string_view uuid) {
    for (Archive& a : archives) {
        if (a.uuid == uuid) return &a;
    }
    return nullptr;
}

size_t TapSdkTestDouble::count(std::string_view request) const {
    size_t n = 0;
    for (const Call& c : calls) n += c.name == request ? 1 : 0;
    return n;
}

const TapSdkTestDouble::Call* TapSdkTestDouble::last(std::string_view request) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->name == request) return &*it;
    }
    return nullptr;
}

std::string TapSdkTestDouble::archive_json(const Archive& a) {
    Dictionary d{{"uuid", a.uuid}, {"fileId", a.file_id}, {"name", a.metadata.get_string("name", "")}};
    return engine::Json::write_compact(Variant(d));
}

TapSdkTestDouble::Call& TapSdkTestDouble::record(std::string_view name, Array args) {
    calls.push_back({std::string(name), std::move(args), {}, false});
    // Valid only until the next request is recorded, since push_back can move the elements of
    // calls.
    return calls.back();
}

bool TapSdkTestDouble::answer_failure(std::string_view request) {
    // Failures are kept in scripting order, so two scripted for one request are used first to
    // last, and entries for other requests keep their place.
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->request != request) continue;
        // Copied before the erase, which destroys the element the iterator refers to.
        Failure f = *it;
        failures_.erase(it);
        later([this, f] { onCloudSaveError.emit(f.code, f.message); });
        return true;
    }
    return false;
}

void TapSdkTestDouble::later(std::function<void()> f) {
    call_deferred([f = std::move(f)] { f(); });
}

void TapSdkTestDouble::create_cloud_archive(const Dictionary& metadata, std::string_view path) {
    Call& c = record("create_cloud_archive", Array{metadata.duplicate(true), path});
    // The SDK takes the file when asked, so what it stores is the file as it is now.
    c.file_read = engine::FileSystem::read(std::string(path), c.file) == engine::ReadStatus::OK;
    const bool read = c.file_read;
    const std::string file = c.file;
    // The failure is tested before auto_answer so that a scripted one is consumed and answered
    // even when automatic answers are off.
    if (answer_failure("create_cloud_archive") || !auto_answer) return;
    if (!read) {
        later([this] { onCloudSaveError.emit(-2, std::string("file not found")); });
        return;
    }
    const Archive a = add_archive(file, metadata);
    later([this, a] { onCloudSaveArchiveCreated.emit(archive_json(a)); });
}

void TapSdkTestDouble::update_cloud_archive(std::string_view uuid, const Dictionary& metadata,
                                            std::string_view path) {
    Call& c = record("update_cloud_archive", Array{uuid, metadata.duplicate(true), path});
    c.file_read = engine::FileSystem::read(std::string(path), c.file) == engine::ReadStatus::OK;
    const bool read = c.file_read;
    const std::string file = c.file;
    if (answer_failure("update_cloud_archive") || !auto_answer) return;
    Archive* a = find_archive(uuid);
    // An unknown uuid takes precedence over an unreadable file: with both wrong, the answer is 404
    // and not -2.
    if (a == nullptr || !read) {
        later([this, missing = a == nullptr] {
            onCloudSaveError.emit(missing ? 404 : -2, std::string(missing ? "archive not found" : "file not found"));
        });
        return;
    }
    // Each update stores a new file under the same archive.
    a->file_id = "file-" + std::to_string(next_id_++);
    a->metadata = metadata.duplicate(true);
    a->data = file;
    // The queued answer gets a snapshot, because the pointer into archives may no longer be valid
    // when it runs.
    const Archive copy = *a;
    later([this, copy] { onCloudSaveArchiveUpdated.emit(archive_json(copy)); });
}

void TapSdkTestDouble::get_cloud_archive_list() {
    record("get_cloud_archive_list", Array{});
    if (answer_failure("get_cloud_archive_list") || !auto_answer) return;
    Array list;
    for (const Archive& a : archives) {
        // Entries here carry the summary, which archive_json leaves out.
        list.push_back(Dictionary{{"uuid", a.uuid}, {"fileId", a.file_id}, {"name", a.metadata.get_string("name", "")},
                                  {"summary", a.metadata.get_string("summary", "")}});
    }
    const std::string text = list_as_object ? engine::Json::write_compact(Variant(Dictionary{{"archives", list}}))
                                            : engine::Json::write_compact(Variant(list));
    later([this, text] { onCloudSaveArchiveList.emit(text); });
}

void TapSdkTestDouble::get_cloud_archive_data(std::string_view uuid, std::string_view file_id) {
    record("get_cloud_archive_data", Array{uuid, file_id});
    if (answer_failure("get_cloud_archive_data") || !auto_answer) return;
    // The uuid alone selects the data; file_id is recorded but not compared, so an older id still
    // gets the present file.
    const Archive* a = find_archive(uuid);
    if (a == nullptr) {
        later([this] { onCloudSaveError.emit(404, std::string("archive not found")); });
        return;
    }
    const std::string b64 = engine::Crypto::base64_encode(a->data);
    later([this, b64] { onCloudSaveArchiveData.emit(b64); });
}
