/*
 * Measures frames against the wall clock and turns the table of results into summary lines or a
 * text file. 帧开始 stores a start tick and 帧结束 appends one tagged entry to _帧表, so the two must be
 * called in pairs, in that order, around each frame. 找出切换 and 汇总 are static and work on the table
 * they are given, the second building its change lines from the stretches the first cuts out.
 * 已回主界面 and 写入 read the recorder's own table.
 */
#include "game/演示/帧耗时记录.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/战斗场景.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"

std::vector<帧耗时记录::切换> 帧耗时记录::找出切换(const std::vector<帧>& 帧表) {
    std::vector<切换> out;
    const auto n = int64_t(帧表.size());
    for (int64_t i = 0; i < n;) {
        if (!帧表[size_t(i)].加载中) {
            ++i;
            continue;
        }
        切换 c;
        c.首帧 = i;
        // A stretch that starts at frame 0 has no earlier frame to ask, so 起关 stays 0 and 汇总 words
        // it as the first load.
        c.起关 = i > 0 ? 帧表[size_t(i - 1)].关卡 : 0;
        c.最慢帧 = i;
        // This loop moves the outer loop's index. With loading flags 0,1,1,0 it gives 首帧 1 and 末帧
        // 2, and the scan resumes at 3. A stretch still open at the end of the table is closed by
        // the bound.
        while (i < n && 帧表[size_t(i)].加载中) {
            const 帧& f = 帧表[size_t(i)];
            if (f.毫秒 > c.最慢毫秒) {
                c.最慢毫秒 = f.毫秒;
                c.最慢帧 = i;
            }
            if (f.毫秒 > 两帧毫秒) ++c.超限帧数;
            ++i;
        }
        c.末帧 = i - 1;
        c.止关 = 帧表[size_t(c.末帧)].关卡;
        c.回主界面 = !帧表[size_t(c.末帧)].战斗中;
        out.push_back(c);
    }
    return out;
}

std::vector<std::string> 帧耗时记录::汇总(const std::vector<帧>& 帧表) {
    std::vector<std::string> lines;
    if (帧表.empty()) {
        lines.push_back("[帧耗时] 没有记录到帧");
        return lines;
    }
    size_t slowest = 0;
    for (size_t i = 1; i < 帧表.size(); ++i)
        if (帧表[i].毫秒 > 帧表[slowest].毫秒) slowest = i;
    std::vector<double> ms;
    ms.reserve(帧表.size());
    for (const 帧& f : 帧表) ms.push_back(f.毫秒);
    // Only the middle element has to land in place, so no full sort is needed; ms is a copy, which
    // keeps the frame order intact. An even count gives the upper middle: 10, 12, 16, 40 yields
    // 16.
    std::nth_element(ms.begin(), ms.begin() + ptrdiff_t(ms.size() / 2), ms.end());
    lines.push_back(engine::format("[帧耗时] 共 %d 帧：最慢 第 %d 帧 %.1f ms，中位 %.2f ms", int64_t(帧表.size()),
                                   int64_t(slowest), 帧表[slowest].毫秒, ms[ms.size() / 2]));
    double worst_change = 0;
    int64_t changes = 0;
    for (const 切换& c : 找出切换(帧表)) {
        std::string what;
        if (c.起关 == 0) what = engine::format("进入第%d关", c.止关);
        else if (c.回主界面) what = engine::format("第%d关→主界面", c.起关);
        else what = engine::format("第%d关→第%d关", c.起关, c.止关);
        lines.push_back(engine::format("[帧耗时] %s（第 %d–%d 帧）：最慢 第 %d 帧 %.1f ms，超过 %.1f ms 的 %d 帧", what,
                                       c.首帧, c.末帧, c.最慢帧, c.最慢毫秒, 两帧毫秒, c.超限帧数));
        // The closing line compares stage-to-stage changes alone; the first load and the return to
        // the main screen stay out of it.
        if (c.起关 > 0 && !c.回主界面) {
            worst_change = std::max(worst_change, c.最慢毫秒);
            ++changes;
        }
    }
    if (changes > 0)
        lines.push_back(engine::format("[帧耗时] %d 次关卡切换中最慢一帧 %.1f ms", changes, worst_change));
    return lines;
}

void 帧耗时记录::帧开始() { _开始微秒 = engine::Clock::wall_ticks_usec(); }

void 帧耗时记录::帧结束(const engine::SceneTree& 树) {
    帧 f;
    f.毫秒 = double(engine::Clock::wall_ticks_usec() - _开始微秒) / 1000.0;
    const LoadingScreen* loading = LoadingScreen::instance();
    const bool shown = loading != nullptr && loading->是否显示中();
    // The previous frame's end stands for this frame's start. Overlay states 0,1,0,0 at the frame
    // ends give the tags 0,1,1,0, so the frame in which the overlay goes away still belongs to the
    // change.
    f.加载中 = shown || _上帧加载中;
    _上帧加载中 = shown;
    if (const GlobalData* gd = GlobalData::instance()) f.关卡 = gd->当前关卡序号;
    f.战斗中 = 树.current_scene_path() == 战斗场景::场景路径;
    _进过战斗 = _进过战斗 || f.战斗中;
    _帧表.push_back(f);
}

bool 帧耗时记录::已回主界面() const {
    // Without this latch, a run that begins outside a fight would count as finished before its
    // fight had opened.
    if (!_进过战斗 || _帧表.empty()) return false;
    const 帧& last = _帧表.back();
    return !last.战斗中 && !last.加载中;
}

bool 帧耗时记录::写入(const std::string& 文件) const {
    std::FILE* out = std::fopen(文件.c_str(), "w");
    if (out == nullptr) return false;
    std::fputs("帧 毫秒 加载 关卡 战斗\n", out);
    for (size_t i = 0; i < _帧表.size(); ++i) {
        const 帧& f = _帧表[i];
        std::fprintf(out, "%zu %.3f %d %lld %d\n", i, f.毫秒, f.加载中 ? 1 : 0, static_cast<long long>(f.关卡),
                     f.战斗中 ? 1 : 0);
    }
    // Buffered text may not be written out until the close, so a failed write can first show here.
    return std::fclose(out) == 0;
}
