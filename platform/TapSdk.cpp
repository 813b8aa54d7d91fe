/*
 * Supplies the absent service's empty requests and the platform check, in which a stored override
 * wins over the compile-time answer.
 */
#include "platform/TapSdk.h"

namespace {

std::optional<bool>& 平台支持覆盖() {
    // A function-local static is built on first use, so the override is ready even for callers
    // running during static initialisation.
    static std::optional<bool> v;
    return v;
}

}  // namespace

TapSdk::TapSdk() : Node(节点名) {}
TapSdk::~TapSdk() = default;

bool TapSdk::平台支持() {
    if (平台支持覆盖()) return *平台支持覆盖();
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

void TapSdk::设置平台支持(std::optional<bool> 支持) { 平台支持覆盖() = 支持; }

// The absent service answers nothing.
void TapSdk::create_cloud_archive(const engine::Dictionary&, std::string_view) {}
void TapSdk::update_cloud_archive(std::string_view, const engine::Dictionary&, std::string_view) {}
void TapSdk::get_cloud_archive_list() {}
void TapSdk::get_cloud_archive_data(std::string_view, std::string_view) {}
