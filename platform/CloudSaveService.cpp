/*
 * Default answers for a service without mail or save details: each request reports failure through
 * its own signal, deferred so that a caller never gets its answer inside the call.
 */
#include "platform/CloudSaveService.h"

namespace cloud {

namespace {
constexpr std::string_view kNoMail = "邮件服务不可用";
}

void CloudSaveService::get_mail_list() {
    call_deferred([this] { mail_list_completed.emit(false, std::string(kNoMail), engine::Array()); });
}

void CloudSaveService::claim_mail(std::string_view id) {
    // The id is copied into the lambda, because the caller's string_view may be gone when it runs.
    call_deferred([this, id = std::string(id)] {
        mail_claim_completed.emit(false, std::string(kNoMail), id, engine::Array());
    });
}

void CloudSaveService::delete_mail(std::string_view id) {
    call_deferred([this, id = std::string(id)] { mail_delete_completed.emit(false, std::string(kNoMail), id); });
}

void CloudSaveService::get_save_info(int64_t slot) {
    call_deferred([this, slot] { save_info_completed.emit(false, slot, engine::Dictionary()); });
}

CloudSaveService* find_service(const engine::Node& any) {
    engine::Node* n = find_node(any);
    // Null also when the node exists but is of another type.
    return n ? n->as<CloudSaveService>() : nullptr;
}

}  // namespace cloud
