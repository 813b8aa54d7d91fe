#pragma once
// Whether this is a debug build: true without NDEBUG (`make test`), false in a release build
// (`make run`). Screens that exist only for developers ask here, in one place; tests set the
// answer to see both sides.
namespace engine::build {

bool is_debug();
// Overrides the answer until reset_debug_override().
void set_debug_override(bool debug);
void reset_debug_override();

}  // namespace engine::build
