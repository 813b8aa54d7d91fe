/*
 * Registers the start-up scenes in the registry after the base setup.
 */
#include "game/主界面/启动路线Fixture.h"

#include "game/主界面/启动场景.h"

namespace test {

void 启动路线Fixture::SetUp() {
    通用Fixture::SetUp();
    启动场景::注册(registry_);
}

}  // namespace test
