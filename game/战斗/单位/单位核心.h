#pragma once
// The typed core every unit shares (hero, monsters, bosses, the pet, NPCs). The grid and the
// fight's hot paths read these fields instead of looking names up on the node.
#include <cstdint>

class 单位核心 {
public:
    virtual ~单位核心() = default;
    // 0: the hero's side (the hero and his pet); 1: monsters and bosses; -1: none.
    int 阵营 = -1;
};
