#pragma once
// AudioManager: every sound of the game goes through here. Short effects take turns on a
// pool of eight players on the bus "SFX"; music runs on two players on the bus "Music" that
// cross-fade, both running even while the game is paused. It owns the master, effect and
// music volumes (linear 0..1) and the mute switch, which mutes the bus "Master".
//
// The game ships no sounds of its own: a missing file is logged once (effects by the stream
// cache, music here) and plays nothing. Each effect file is loaded once per process and kept.
//
// Writing a volume re-applies the volumes to the buses and to whatever is sounding at once;
// turning mute on first fades the music out in 0.1 s. Unmuting does not bring music back.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "engine/scene/TweenRef.h"

class AudioManager : public engine::Node {
public:
    // The name under the tree root ("/root/AudioManager").
    static constexpr std::string_view 节点名 = "AudioManager";

    static constexpr int _音效池大小 = 8;
    static constexpr std::string_view 主总线 = "Master";
    static constexpr std::string_view 音乐总线 = "Music";
    static constexpr std::string_view 音效总线 = "SFX";
    // The level of silence, and where faded-out music rests before it stops.
    static constexpr double 静默分贝 = -80.0;
    static constexpr double 淡出分贝 = -40.0;
    static constexpr double 默认渐变秒 = 0.5;
    static constexpr double 静音淡出秒 = 0.1;

    AudioManager();
    ~AudioManager() override;
    std::string_view class_name() const override { return "AudioManager"; }

    // The live singleton, or nullptr.
    static AudioManager* instance();

    // Start-up step 4: the ten players, then the volumes.
    void _ready() override;

    // 0 or less is silence (-80 dB); anything else 20 · log10(v).
    static double 线性转分贝(double 线性);

    // One effect from a packaged file, at 音量线性 × 音效音量 × 主音量. The ninth effect in a
    // row cuts off the oldest one.
    void 播放音效(std::string_view 路径, double 音量线性 = 1.0);
    // Starts music over 淡入 seconds, cross-fading from what plays. The same path while it
    // plays changes nothing.
    void 播放BGM(std::string_view 路径, double 淡入 = 默认渐变秒);
    // Fades every playing music player out over 淡出 seconds and stops it.
    void 停止BGM(double 淡出 = 默认渐变秒);

    // ---- Volumes (linear) and the mute switch; each write re-applies them.
    double 主音量() const { return _主音量; }
    double 音效音量() const { return _音效音量; }
    double 音乐音量() const { return _音乐音量; }
    bool 静音() const { return _静音; }
    void 设置主音量(double 值);
    void 设置音效音量(double 值);
    void 设置音乐音量(double 值);
    void 设置静音(bool 值);

    // ---- State, for the screens and tests
    // The path of the current music ("" when none).
    const std::string& 当前BGM路径() const { return _当前BGM; }
    // Music player 0 or 1, and the one that is current.
    engine::AudioPlayer* 音乐播放器(int 序号) const;
    engine::AudioPlayer* 当前音乐播放器() const { return 音乐播放器(_当前音乐); }
    // Effect player 0..7, and the one the next effect takes.
    engine::AudioPlayer* 音效播放器(int 序号) const;
    int 音效索引() const { return _音效索引; }
    size_t 音效缓存数量() const { return _音效缓存.size(); }
    // Whether a music fade or cross-fade is under way.
    bool 音乐渐变中() const { return _渐变.is_valid(); }

private:
    void _应用音量();
    double _音乐目标分贝() const;
    double _音效目标分贝() const;
    // Runs one music fade: step gets the progress 0..1, finish the end state. A fade that is
    // still running is brought to its end state first, so two never fight over a player.
    void _开始渐变(double 秒, std::function<void(double)> 每步, std::function<void()> 收尾);
    void _结束渐变();
    void _音乐播完(int 序号);

    double _主音量 = 1.0;
    double _音效音量 = 0.2;
    double _音乐音量 = 0.2;
    bool _静音 = false;

    engine::Weak<engine::AudioPlayer> _音乐[2];
    int _当前音乐 = 0;
    std::string _当前BGM;
    engine::AudioStreamRef _当前BGM流;
    engine::TweenRef _渐变;
    std::function<void(double)> _渐变每步;
    std::function<void()> _渐变收尾;

    engine::Weak<engine::AudioPlayer> _音效池[_音效池大小];
    int _音效索引 = 0;

    struct 路径哈希 {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Path to the loaded sound; a file that is missing or does not decode is kept as null.
    std::unordered_map<std::string, engine::AudioStreamRef, 路径哈希, std::equal_to<>> _音效缓存;
    std::unordered_set<std::string, 路径哈希, std::equal_to<>> _已警告BGM;

    static AudioManager* instance_;
};
