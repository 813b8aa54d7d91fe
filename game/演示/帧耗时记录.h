#pragma once
// Frame times of a run, in wall milliseconds, for finding hitches (--frame-log FILE).
// Each frame is timed from the start of its input step to the end of its drawing and tagged
// with the fight stage it belongs to and whether the loading overlay covered it. A stretch
// of frames under the overlay is one change (the first fight's load, a stage change, the
// return to the main screen); the summary names the slowest frame of the whole run and of
// each change.
//
// The recorder only reads the wall clock and the game's state: the run it watches plays the
// same frames with or without it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SceneTree;
}

class 帧耗时记录 {
public:
    struct 帧 {
        double 毫秒 = 0;
        bool 加载中 = false;  // the overlay showed at the frame's start or end
        int64_t 关卡 = 0;     // the map's stage number at the frame's end
        bool 战斗中 = true;   // the current scene at the frame's end is a fight
    };
    struct 切换 {
        int64_t 首帧 = 0, 末帧 = 0;  // inclusive
        int64_t 起关 = 0;            // the stage before (0: none, the run's first load)
        int64_t 止关 = 0;            // the stage after
        bool 回主界面 = false;       // ends on the main screen
        int64_t 最慢帧 = 0;
        double 最慢毫秒 = 0;
        int64_t 超限帧数 = 0;  // frames over 两帧毫秒
    };
    // Two frame times at 60 fps: the most one frame of a change may take.
    static constexpr double 两帧毫秒 = 1000.0 / 30.0;

    // The stretches under the overlay, in order.
    static std::vector<切换> 找出切换(const std::vector<帧>& 帧表);
    // The summary lines ("[帧耗时] ..."), one per change after the whole run's line.
    static std::vector<std::string> 汇总(const std::vector<帧>& 帧表);

    void 帧开始();
    void 帧结束(const engine::SceneTree& 树);
    const std::vector<帧>& 帧表() const { return _帧表; }
    // A fight run is over once it is back on the main screen with the overlay gone.
    bool 已回主界面() const;
    // Writes one line per frame ("帧 毫秒 加载 关卡 战斗") to the file; false when it cannot.
    bool 写入(const std::string& 文件) const;

private:
    std::vector<帧> _帧表;
    int64_t _开始微秒 = 0;
    bool _上帧加载中 = false;
    bool _进过战斗 = false;
};
