#pragma once
// The fight's scenes (units and their parts) in the scene registry, in one place so that each
// new fight scene is one line here.
namespace engine {
class SceneRegistry;
}

void 注册战斗场景(engine::SceneRegistry& registry);
