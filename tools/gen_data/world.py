"""Maps, monsters, bosses, difficulty tiers, special monsters and events, boss strikes, buffs."""
import math

from balance import (attack_mult, exp_decay, exp_needed, hero, hit_on_hero, hit_on_monster, kill_exp_boost,
                     life_growth, monster_stats, reduction)

# Quality table: also scales configured bosses through 黄色.
QUALITY = {
    "白色": {"生命": 1.0, "攻击": 1.0, "防御": 1.0, "速度": 1.0, "经验倍率": 1.0, "生成权重": 75},
    "蓝色": {"生命": 1.6, "攻击": 1.25, "防御": 1.2, "速度": 1.05, "经验倍率": 1.6, "生成权重": 20},
    "黄色": {"生命": 2.5, "攻击": 1.5, "防御": 1.4, "速度": 1.1, "经验倍率": 2.5, "生成权重": 5},
}
QUALITY_EXP_AVG = 0.75 * 1.0 + 0.2 * 1.6 + 0.05 * 2.5

# Maps: number, name, lower, upper, terrain, description. Map k brings its own monster template k
# and borrows template k+1 (one melee and one ranged each), so each map's recommended level
# sets the numbers of its monsters.
MAPS = [
    (1, "青云山脚", 1, 12, "草地", "青云山下的山林，野兽初染妖气，正是新入仙途者的试炼之地。"),
    (2, "落霞林", 10, 32, "草地", "晚霞映林，林中精怪成群，常有山贼出没。"),
    (3, "古剑遗迹", 30, 65, "遗迹", "上古剑宗的废墟，残存剑意化作剑灵守护遗迹。"),
    (4, "黄沙古道", 60, 110, "沙漠", "丝路旧道风沙漫天，沙蝎与尸傀潜伏其间。"),
    (5, "幽冥地穴", 100, 170, "地穴", "通往幽冥的深穴，阴气逼人，鬼物横行。"),
    (6, "寒霜雪岭", 160, 250, "雪地", "终年积雪的高岭，冰魄妖兽善以寒冰远攻。"),
    (7, "东海之滨", 240, 340, "海边", "东海岸边，海妖借潮而上，蛟龙之影时隐时现。"),
    (8, "荒芜古村", 330, 460, "村庄", "被魔气吞没的古村，村民早已化作行尸。"),
    (9, "天魔裂隙", 450, 620, "裂隙", "天魔撕开的空间裂缝，魔物源源不绝。"),
    (10, "上古战场", 600, 820, "遗迹", "神魔大战的遗址，战魂不散，杀意冲霄。"),
    (11, "焚天沙海", 800, 1120, "沙漠", "被天火焚尽的沙海，火灵与炎魔盘踞。"),
    (12, "九幽冰渊", 1100, 1650, "雪地", "九幽之下的冰渊，万年玄冰中封印着远古凶物。"),
    (13, "归墟海眼", 1600, 2400, "海边", "万水归流之处，深海巨妖在漩涡中沉睡。"),
    (14, "混沌裂界", 2300, 3600, "裂隙", "天地未分的混沌之地，唯有大能方可涉足。"),
]
SPECIAL_REC = 3000
SPECIAL_MAP = (15, "鸿蒙秘境", 1000, 99999, "地穴",
               "鸿蒙初判时遗留的秘境，妖兽等级可由道友自定（1000级起）。仅在吊炸天及以上难度开放。")

# Common monster templates, one per map plus the secret-realm guardian. Odd ids melee, even ids ranged.
TEMPLATE_NAMES = ["山野妖兽", "林间射手", "遗迹剑灵", "沙漠毒蝎", "幽冥鬼卒", "冰魄射手", "海妖斗士", "村落怨灵",
                  "裂隙魔兵", "战场箭魂", "炎魔力士", "冰渊术士", "归墟巨妖", "混沌魔眼", "鸿蒙守卫"]

ANCHORS_KILLS = [(1, 8), (10, 60), (100, 280), (1000, 880), (5000, 1800)]  # kills per level at a map's level
ANCHORS_HIT = [(1, 0.015), (10, 0.011), (100, 0.008), (1000, 0.0055), (5000, 0.005)]  # monster hit / hero life
ANCHORS_HITS_TO_KILL = [(1, 1.5), (100, 2.0), (1000, 3.0), (5000, 4.0)]   # hero hits per white monster


# How far a monster notices the hero, in cells. Monsters stand anywhere on the map at a stage's
# start: a short sight keeps the packs apart, so the hero meets them a few at a time.
AGGRO_MELEE, AGGRO_RANGED = 4, 5


def _interp(anchors, level):
    x = math.log10(max(level, 1))
    for (l0, v0), (l1, v1) in zip(anchors, anchors[1:]):
        x0, x1 = math.log10(l0), math.log10(l1)
        if x <= x1:
            t = (x - x0) / (x1 - x0) if x1 > x0 else 0
            return v0 + (v1 - v0) * max(t, 0)
    return anchors[-1][1]


def _sig(x, digits):
    """x to that many significant digits: late templates' bases are far below 1."""
    if x <= 0:
        return 0.0
    return round(x, digits - 1 - int(math.floor(math.log10(x))))


def ref_level(lo, hi):
    return max(1, round(lo + (hi - lo) * 0.3))


def recommended(num, lo, hi):
    """The level a map recommends. A hero leaves the first map for the second at about level 10
    (its floor), which is where the runs show the found pieces make the difference on map 1; the
    model still sizes map 1's monsters at the usual point of the range."""
    return 10 if num == 1 else ref_level(lo, hi)


def make_template(tid, level, ranged, rebirth_cfg, tier_atk=1.0):
    h = hero(level, rebirth_cfg)
    kills = _interp(ANCHORS_KILLS, level)
    b = exp_needed(level) / (kills * math.sqrt(level) * 1.35 * 0.65 * exp_decay(level) * kill_exp_boost(level)
                             * QUALITY_EXP_AVG) - level / 4
    digits = len(str(int(max(b, 1)))) - 2  # two significant figures keep the numbers readable
    base_exp = max(5, int(round(b, -digits if digits > 0 else 0)))
    frac = _interp(ANCHORS_HIT, level) * (0.8 if ranged else 1.0)
    # The hero's defence is left out: played fights show a hero in white and blue pieces
    # taking monster hits nearly whole at every map.
    mid = frac * h["hp"] / (attack_mult(level) * tier_atk)
    mid = max(_sig(mid, 3), 0.001)
    spread = 0.2 * mid
    hits = _interp(ANCHORS_HITS_TO_KILL, level)
    mdef = 250 * level
    per_hit = hit_on_monster(h, mdef) * h["crit"]
    life_base = max(20, int(round(hits * per_hit / 1.2 - life_growth(level), -1)))
    return {
        "编号": tid, "备注": TEMPLATE_NAMES[tid - 1], "攻击类型": "远程" if ranged else "近战",
        "基础生命": life_base,
        "基础攻击最小值": _sig(mid - spread, 3), "基础攻击最大值": _sig(mid + spread, 3),
        "基础防御": 2 + tid, "速度": 1.8 if ranged else round(2.0 + 0.05 * (tid % 5), 2),
        "攻击范围": 4 if ranged else 1, "寻敌范围": AGGRO_RANGED if ranged else AGGRO_MELEE,
        "基础经验": base_exp, "掉落池": [],
    }


def templates(rebirth_cfg):
    out = []
    users = {}
    for k, (num, name, lo, hi, terr, desc) in enumerate(MAPS, start=1):
        for t in map_enemies(k):
            users.setdefault(t, []).append(ref_level(lo, hi))
    for k, (num, name, lo, hi, terr, desc) in enumerate(MAPS, start=1):
        t = make_template(k, ref_level(lo, hi), ranged=(k % 2 == 0), rebirth_cfg=rebirth_cfg)
        # A template also fights on the maps that borrow it, at their lower levels: its strike
        # is the fairest of those maps', or a borrowed pack outhits the map's own.
        for level in users.get(k, []):
            other = make_template(k, level, ranged=(k % 2 == 0), rebirth_cfg=rebirth_cfg)
            if other["基础攻击最大值"] < t["基础攻击最大值"]:
                t["基础攻击最小值"], t["基础攻击最大值"] = other["基础攻击最小值"], other["基础攻击最大值"]
        out.append(t)
    # Template 1 is also the fallback of every fight without an enemy list (the other-world at level
    # 1000 and above), so its attack stays low enough for any level.
    out[0]["基础攻击最小值"], out[0]["基础攻击最大值"] = 1.6, 2.4
    out.append(make_template(15, SPECIAL_REC, ranged=False, rebirth_cfg=rebirth_cfg, tier_atk=TIERS[5][5]))
    return out


BOSS_TEMPLATES = [
    {"编号": 1, "名称": "凶兽", "基础生命": 150, "基础攻击最小值": 5, "基础攻击最大值": 6, "基础防御": 10,
     "速度": 2.2, "攻击范围": 1, "攻击类型": "近战", "寻敌范围": 8, "掉落池": [], "技能": ["boss_slam"], "基础经验": 600},
    {"编号": 2, "名称": "妖术师", "基础生命": 120, "基础攻击最小值": 4, "基础攻击最大值": 5, "基础防御": 8,
     "速度": 1.8, "攻击范围": 4, "攻击类型": "远程", "寻敌范围": 10, "掉落池": [],
     "技能": ["boss_slam", "boss_spit"], "基础经验": 600},
    {"编号": 3, "名称": "巨灵", "基础生命": 260, "基础攻击最小值": 4, "基础攻击最大值": 5, "基础防御": 16,
     "速度": 1.6, "攻击范围": 1, "攻击类型": "近战", "寻敌范围": 8, "掉落池": [],
     "技能": ["boss_slam", "boss_quake"], "基础经验": 800},
    {"编号": 4, "名称": "疾影", "基础生命": 110, "基础攻击最小值": 5, "基础攻击最大值": 7, "基础防御": 6,
     "速度": 3.0, "攻击范围": 1, "攻击类型": "近战", "寻敌范围": 10, "掉落池": [], "技能": ["boss_slam"], "基础经验": 600},
    {"编号": 5, "名称": "魔尊", "基础生命": 200, "基础攻击最小值": 5, "基础攻击最大值": 6, "基础防御": 12,
     "速度": 2.0, "攻击范围": 3, "攻击类型": "远程", "寻敌范围": 10, "掉落池": [],
     "技能": ["boss_spit", "boss_roar"], "基础经验": 900},
]

# A boss strikes with the boss attack curve, which is steeper than a monster's: the listed bases
# above are scaled so that a boss's hit takes about a tenth of a typical hero's life.
BOSS_ATTACK_SCALE = 0.25
for _b in BOSS_TEMPLATES:
    _b["基础攻击最小值"] = round(_b["基础攻击最小值"] * BOSS_ATTACK_SCALE, 2)
    _b["基础攻击最大值"] = round(_b["基础攻击最大值"] * BOSS_ATTACK_SCALE, 2)

BOSS_LIST = [
    (1, "赤焰虎王", 1200), (1, "裂山熊罴", 1200), (2, "九尾妖狐", 1300), (2, "玄阴蛛后", 1300),
    (3, "镇岳石灵", 1500), (3, "白骨战神", 1500), (4, "血影魔蝠", 1300), (4, "雷霆狼主", 1300),
    (5, "天魔老祖", 1800), (5, "幽冥鬼帝", 1800),
]

NAME_POOL = {
    "1-30": [("野狼", "狼"), ("山魈", "魈"), ("毒蛛", "蛛"), ("赤狐", "狐"), ("野猪精", "猪")],
    "31-100": [("树妖", "树"), ("剑灵", "剑"), ("沙蝎", "蝎"), ("尸傀", "傀"), ("石像鬼", "石")],
    "101-300": [("鬼卒", "鬼"), ("冰魄", "冰"), ("雪妖", "雪"), ("骷髅将", "骷"), ("阴魂", "魂")],
    "301-600": [("海妖", "海"), ("夜叉", "叉"), ("行尸", "尸"), ("魔蛟", "蛟"), ("怨灵", "怨")],
    "601-1000": [("魔兵", "魔"), ("战魂", "战"), ("炎魔", "炎"), ("天狗", "狗"), ("血蝠", "蝠")],
    "1001-2000": [("火灵", "火"), ("冰渊魔", "渊"), ("骨龙", "龙"), ("修罗", "罗"), ("魔将", "将")],
    "2001-5000": [("深海巨妖", "巨"), ("混沌兽", "混"), ("虚空行者", "虚"), ("天魔", "天"), ("古神眷属", "神")],
    "5001+": [("鸿蒙古兽", "鸿"), ("太古凶神", "凶"), ("灭世魔君", "灭"), ("星空巨兽", "星")],
}

BOSS_NAME_POOL = {
    "1-10": ["山君", "狼王"], "1-30": ["赤焰虎王", "山魈王"], "31-60": ["剑冢守灵", "沙海蝎皇"],
    "61-100": ["尸王", "千年树妖"], "101-150": ["鬼将军", "冥河摆渡人"], "151-200": ["冰魄女王", "雪岭魔猿"],
    "201-250": ["东海蛟王", "潮汐海皇"], "251-500": ["天魔老祖", "上古战神残魂"],
}


def monster_config(rebirth_cfg):
    pool = {}
    for band, names in NAME_POOL.items():
        pool[band] = [{"名称": n, "简称": s, "贴图": "资源/怪物/%s.png" % n} for n, s in names]
    bpool = {}
    for band, names in BOSS_NAME_POOL.items():
        bpool[band] = [{"名称": n, "贴图": "资源/Boss/%s.png" % n} for n in names]
    bosses = [{"模板编号": t, "名称": n, "贴图": "资源/Boss/%s.png" % n, "基础经验": e} for t, n, e in BOSS_LIST]
    return {
        "品质倍率表": QUALITY,
        "等级成长率": 0.002,
        "怪物名称池": pool,
        "品质前缀池": {"白色": ["野生", "游荡", "凶戾"], "蓝色": ["狂暴", "魔化", "精英"], "黄色": ["千年", "嗜血", "上古"]},
        "种族池": {"默认": ["妖兽"], "山野": ["走兽", "精怪"], "幽冥": ["鬼物", "尸傀"], "魔域": ["天魔", "魔兵"]},
        "怪物模板": templates(rebirth_cfg),
        "Boss模板": BOSS_TEMPLATES,
        "Boss名称池": bpool,
        "Boss列表": bosses,
    }


def stages(k, count_lo, count_hi, w_lo, w_hi, boss_entry=None, grow=(2, 3), last=None):
    out = []
    for i in range(5):
        st = {"怪物数量最小值": count_lo + grow[0] * i, "怪物数量最大值": count_hi + grow[1] * i,
              "宽度最小值": w_lo + i, "宽度最大值": w_hi + i, "高度最小值": w_lo + i, "高度最大值": w_hi + i}
        if i == 4 and last is not None:
            st["怪物数量最小值"], st["怪物数量最大值"] = last
        if i == 4 and boss_entry is not None:
            st["首领"] = boss_entry
        out.append(st)
    return out


def map_enemies(k):
    """Template ids of map k: its own, the next map's and, from map 3, a stray."""
    enemies = [k, k + 1] if k < 14 else [14, 13]
    if k >= 3:
        # A stray of a later map keeps packs mixed. It never wraps round to an early
        # template: their bases are sized for low levels and hit far too hard up here.
        enemies.append(min(k + 4, 14))
    return list(dict.fromkeys(enemies))


def stage_counts(scale):
    """A stage's monster count range before the fight adds its own ten. Early stages get
    enough monsters to last a quarter of a minute; later monsters take longer to fell, so
    the count falls again past map 4 to keep a stage near two minutes at most."""
    if scale == 1:
        return 24, 26
    if scale <= 4:
        return 17 + scale, 20 + 2 * scale
    if scale <= 6:
        return 12, 16
    if scale <= 8:
        return 9, 13
    # The fight draws between the minimum and the maximum plus ten, so an equal pair gives the
    # narrowest spread: the runs show 5 to 15 monsters lasting 9 to 280 s up here.
    c = 8 if scale <= 10 else 7 if scale <= 12 else 6
    return c, c


def stage_growth(scale):
    """How much a stage's count range grows from one stage to the next."""
    return (2, 3) if scale <= 8 else (0, 0)


# Past map 8 the last stage brings two or three bosses on most runs (the wild-boss chance grows
# with the map), each worth about ten white monsters of life: it holds the fewest monsters.
LATE_BOSS_STAGE = (5, 5)


def maps():
    out = []
    for k, (num, name, lo, hi, terr, desc) in enumerate(MAPS, start=1):
        enemies = map_enemies(k)
        scale = min(k, 14)
        c_lo, c_hi = stage_counts(scale)
        w_lo, w_hi = 24 + scale // 2, 28 + scale // 2
        boss_entry = {"攻击类型": "远程"} if num in (6, 12) else {"攻击类型": "近战"} if num in (3, 10) else None
        fallback = [{"template_id": 1 + (k % 5), "quality": "黄色", "name_override": "", "攻击类型": "近战"}]
        if num in (6, 12):
            fallback = [{"template_id": 2, "quality": "黄色", "name_override": "", "攻击类型": "远程"}]
        out.append({
            "编号": num, "名称": name, "推荐等级": recommended(num, lo, hi), "等级下限": lo, "等级上限": hi,
            "描述": desc, "地形": terr, "特殊地图": False, "允许自定义等级": False,
            "敌人": [{"模板编号": t} for t in enemies], "允许首领": True, "首领": fallback,
            "奖励": {"灵石": "按怪物等级", "装备": "白~橙", "首领": "橙装、红装、遗物"},
            "阶段": stages(k, c_lo, c_hi, w_lo, w_hi, boss_entry, stage_growth(scale),
                         LATE_BOSS_STAGE if scale > 8 else None),
        })
    num, name, lo, hi, terr, desc = SPECIAL_MAP
    out.append({
        "编号": num, "名称": name, "推荐等级": SPECIAL_REC, "等级下限": lo, "等级上限": hi, "描述": desc, "地形": terr,
        "特殊地图": True, "允许自定义等级": True, "敌人": [{"模板编号": 15}, {"模板编号": 14}, {"模板编号": 13}],
        "允许首领": True, "首领": [{"template_id": 5, "quality": "黄色", "name_override": "鸿蒙守护者", "攻击类型": "远程"}],
        "奖励": {"灵石": "按自定义等级", "装备": "白~橙", "首领": "红装、遗物"},
        "阶段": stages(15, 22, 40, 28, 32),
    })
    return out


TIERS = [
    # name, open level, maps, offset, life, atk, def, speed, quality floor, reduction, count, size,
    # extra bosses, boss life, boss atk, exp, stones, projectile, penalty (revive, stones, exp %)
    ("简单", 1, list(range(1, 7)), 0, 0.7, 0.6, 0.8, 0.9, 0, 0.0, 0.8, 0, 0, 0.7, 0.6, 0.8, 0.8, 0.9, (0, 0, 0.0)),
    ("普通", 1, list(range(1, 15)), 0, 1.0, 1.0, 1.0, 1.0, 0, 0.0, 1.0, 0, 0, 1.0, 1.0, 1.0, 1.0, 1.0, (0, 0, 0.0)),
    ("困难", 200, list(range(3, 15)), 100, 1.3, 1.2, 1.1, 1.05, 0, 0.05, 1.2, 2, 0, 1.3, 1.2, 1.25, 1.25, 1.1,
     (1, 0, 0.0)),
    ("噩梦", 600, list(range(5, 15)), 300, 1.6, 1.45, 1.2, 1.1, 1, 0.08, 1.4, 4, 1, 1.6, 1.45, 1.5, 1.5, 1.2,
     (1, 5000, 0.0)),
    ("折磨", 1200, list(range(7, 15)), 600, 2.0, 1.8, 1.35, 1.15, 1, 0.12, 1.6, 6, 1, 2.0, 1.8, 1.8, 1.8, 1.3,
     (2, 20000, 1.0)),
    ("吊炸天", 2000, list(range(9, 16)), 1000, 2.5, 2.2, 1.5, 1.2, 2, 0.16, 1.8, 8, 2, 2.5, 2.2, 2.2, 2.2, 1.4,
     (3, 50000, 2.0)),
    ("我不活了", 3500, list(range(11, 16)), 2000, 3.2, 2.8, 1.7, 1.25, 2, 0.2, 2.0, 10, 3, 3.2, 2.8, 2.8, 2.8, 1.5,
     (5, 200000, 5.0)),
]


def difficulty():
    out = []
    for i, t in enumerate(TIERS):
        (name, open_lv, maps_, off, life, atk, df, spd, floor, red, cnt, size, xb, bl, ba, ex, gold, proj, pen) = t
        out.append({
            "id": i, "名称": name, "开启等级": open_lv, "开放地图": maps_, "等级偏移": off,
            "怪物生命倍率": life, "怪物攻击倍率": atk, "怪物防御倍率": df, "怪物速度倍率": spd,
            "怪物品质下限": floor, "怪物百分比减伤": red, "怪物数量倍率": cnt, "地图尺寸增量": size,
            "额外Boss数量": xb, "Boss生命倍率": bl, "Boss攻击倍率": ba, "经验倍率": ex, "金币倍率": gold,
            "投射物速度倍率": proj, "死亡惩罚": {"复活石": pen[0], "灵石": pen[1], "经验": pen[2]},
        })
    return out


def special_monsters():
    return {
        "宝箱怪": {"名称": "灵宝箱", "最大生命": 10, "攻击力最小值": 0, "攻击力最大值": 0, "防御力": 0,
                "移动速度": 0.0, "攻击范围": 0, "寻敌范围": 0, "攻击冷却时间": 9999.0,
                "贴图": "资源/怪物/灵宝箱.png", "经验": 100},
        "宝石怪物": {"名称": "晶石傀儡", "最大生命": 15, "攻击力最小值": 0, "攻击力最大值": 0, "防御力": 0,
                 "移动速度": 0.0, "攻击范围": 0, "寻敌范围": 0, "攻击冷却时间": 9999.0,
                 "贴图": "资源/怪物/晶石傀儡.png", "经验": 100},
        "传送门怪物": {"名称": "虚空裂隙", "贴图": "资源/地图场景贴图/怪物传送门.png", "经验": 200,
                  "生命倍率": 2.0, "攻击倍率": 1.5, "防御倍率": 1.5},
    }


def special_events():
    return {"全局设置": {"Boss出现概率": 0.25},
            "事件列表": [{"类型": "chest_monster", "刷新概率": 0.12},
                     {"类型": "gem_monster", "刷新概率": 0.06},
                     {"类型": "monster_portal", "刷新概率": 0.08}]}


def boss_skills():
    return [
        {"id": "boss_slam", "类型": 1, "名称": "熔岩重击", "伤害倍率": 1.0, "射程": 1, "冷却": 0.0,
         "特效": "fire_ball", "目标": "single"},
        {"id": "boss_spit", "类型": 1, "名称": "妖火弹", "伤害倍率": 1.1, "射程": 3, "冷却": 0.0,
         "特效": "none", "目标": "single"},
        {"id": "boss_quake", "类型": 2, "名称": "裂地", "伤害倍率": 2.0, "射程": 3, "冷却": 8.0,
         "特效": "none", "目标": "aoe"},
        {"id": "boss_roar", "类型": 2, "名称": "震天咆哮", "伤害倍率": 1.5, "射程": 5, "冷却": 12.0,
         "特效": "none", "目标": "aoe"},
    ]


def buffs():
    return {"buffs": [
        {"id": "buff_shield", "name": "守护之盾", "icon": "资源/功法/守护光环.png", "color": "#5dade2",
         "type": "passive", "desc": "守护光环化作灵盾，防御力提升30%", "category": "buff", "duration": 0,
         "effect": {"def_multiplier": 1.3}},
    ]}
