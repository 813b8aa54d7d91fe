// Scene tree hot paths: one frame of a tree whose nodes all update, and a signal emit to many
// connections. The per-node / per-connection figures are the "per_*" counters (seconds).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"

namespace {

using namespace engine;

struct Mover : Node {
    double x = 0;
    Mover() { set_process(true); }
    void _process(double delta) override { x += delta * 3.0; }
};

void BM_FrameWithUpdatingNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SceneTree tree;
    // A fight-like shape: a few layers holding many units, each with a child or two.
    Node* scene = tree.root()->add_child(new Node("Scene"));
    int made = 0;
    while (made < count) {
        Node* layer = scene->add_child(new Mover());
        ++made;
        for (int i = 0; i < 99 && made < count; ++i, ++made) layer->add_child(new Mover());
    }
    tree.advance_frame(1.0 / 60.0);  // builds the update list
    for (auto _ : state) {
        tree.advance_frame(1.0 / 60.0);
    }
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingNodes)->Arg(5000);

void BM_EmitToConnections(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    struct Source : Object {
        Signal hit{this, "hit"};
    } source;
    struct Sink : Object {
        int64_t total = 0;
    };
    std::vector<std::unique_ptr<Sink>> sinks;
    for (int i = 0; i < count; ++i) {
        sinks.push_back(std::make_unique<Sink>());
        Sink* s = sinks.back().get();
        source.hit.connect(Callable(s, "on_hit", [s](int64_t v) { s->total += v; }));
    }
    for (auto _ : state) {
        source.hit.emit(1);
    }
    benchmark::DoNotOptimize(sinks.front()->total);
    state.counters["per_connection"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmitToConnections)->Arg(100);

void BM_DetachAttach(benchmark::State& state) {
    SceneTree tree;
    Node* parent = tree.root()->add_child(new Node("Pool"));
    for (int i = 0; i < 200; ++i) parent->add_child(new Mover());
    Node* n = new Mover();
    for (auto _ : state) {
        parent->add_child(n);
        parent->remove_child(n);
    }
    delete n;
}
BENCHMARK(BM_DetachAttach);

}  // namespace

namespace {
// A pooled node going back into a big tree: the next frame rebuilds the update list.
void BM_FrameAfterPoolReattach(benchmark::State& state) {
    SceneTree tree;
    Node* scene = tree.root()->add_child(new Node("Scene"));
    for (int l = 0; l < 50; ++l) {
        Node* layer = scene->add_child(new Mover());
        for (int i = 0; i < 99; ++i) layer->add_child(new Mover());
    }
    Node* bullet = new Mover();
    tree.advance_frame(1.0 / 60.0);
    for (auto _ : state) {
        scene->add_child(bullet);
        tree.advance_frame(1.0 / 60.0);
        scene->remove_child(bullet);
    }
    delete bullet;
}
BENCHMARK(BM_FrameAfterPoolReattach);
}  // namespace
