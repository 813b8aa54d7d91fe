#pragma once
// The start-up road under test: the screens fixture with the road's scenes registered.
#include "game/通用/通用Fixture.h"

namespace test {

class 启动路线Fixture : public 通用Fixture {
protected:
    void SetUp() override;
};

}  // namespace test
