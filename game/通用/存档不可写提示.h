#pragma once
// The message a player meets when the user folder cannot be written: progress will not be
// kept, and where the folder is. Shown once per process, on the first screen that asks.
#include <string>
#include <string_view>

namespace engine {
class AcceptDialog;
class Node;
}  // namespace engine

class 存档不可写提示 {
public:
    static constexpr std::string_view 节点名 = "存档不可写提示";

    // Adds the dialog over the host when the start-up check found the folder unusable and the
    // player has not been told yet this process; nullptr otherwise.
    static engine::AcceptDialog* 尝试显示(engine::Node* 宿主);
    // The dialog's text for that folder and reason.
    static std::string 正文(std::string_view 文件夹, std::string_view 原因);
};
