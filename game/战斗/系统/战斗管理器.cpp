#include "game/战斗/系统/战斗管理器.h"

战斗管理器::战斗管理器() : Node("战斗管理器") {
    种族池.set("默认", engine::Array{"妖兽"});
    品质前缀池["白色"] = {"普通"};
}

const std::vector<std::string>& 战斗管理器::品质顺序() {
    static const std::vector<std::string> order{"白色", "蓝色", "黄色"};
    return order;
}
