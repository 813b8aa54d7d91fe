"""Item catalogue, world-changing stones, support gems, combining, enhancement, potions, drops."""

BIG = 999999

# Support gems: id, name, type, applicability, shown target, effect, per level, max level,
# cost list name, milestones, drop weight, drop level range, quality, colour, description.
GEMS = [
    dict(id="gem_prob_1", name="触发宝石", type="触发", apply="basic_attack", shown="普通攻击功法",
         eff={"触发概率加成": 0.05}, per={"触发概率加成": 0.01}, max=10, ref="标准宝石",
         weight=30, quality="蓝色", color="#3498db",
         desc="普攻功法的特效触发概率提升5%，每级再+1%。"),
    dict(id="gem_prob_2", name="天机宝石", type="触发", apply="basic_attack", shown="普通攻击功法",
         eff={"触发概率加成": 0.1}, per={"触发概率加成": 0.015}, max=15, ref="高阶宝石",
         weight=6, levels=[300, 99999], quality="橙色", color="#e67e22",
         desc="天机流转，普攻特效触发概率大幅提升。300级以上的宝石怪才会掉落。"),
    dict(id="gem_damage_1", name="增伤宝石", type="增伤", apply="all", shown="全部功法",
         eff={"伤害加成": 0.1}, per={"伤害加成": 0.02}, max=10, ref="标准宝石",
         miles={"5": {"伤害加成": 0.05}, "10": {"伤害加成": 0.1}},
         weight=30, quality="蓝色", color="#3498db",
         desc="功法伤害提升10%，每级再+2%，5级与10级各有一次额外突破。"),
    dict(id="gem_damage_2", name="烈阳宝石", type="增伤", apply="mana_skill", shown="消耗灵力的功法",
         eff={"伤害加成": 0.25}, per={"伤害加成": 0.04}, max=15, ref="高阶宝石",
         weight=5, levels=[500, 99999], quality="红色", color="#e74c3c",
         desc="烈阳之力灌注主动、心法与光环功法，伤害大幅提升。500级以上掉落。"),
    dict(id="gem_boon_1", name="幻影宝石", type="增益", apply="active_phy_003", shown="我发飙了",
         eff={"残影数量": 1, "伤害加成": 0.05}, per={"伤害加成": 0.02}, max=10, ref="标准宝石",
         weight=12, quality="黄色", color="#f1c40f",
         desc="我发飙了的残影数量+1，伤害提升5%，每级再+2%。"),
    dict(id="gem_bullet_1", name="连发宝石", type="辅助", apply="basic_attack", shown="开枪、MP5",
         eff={"子弹数量": 1}, per={}, max=5, ref="标准宝石",
         miles={"5": {"子弹数量": 1}},
         weight=12, quality="黄色", color="#f1c40f",
         desc="开枪与MP5每次多射出1发子弹，5级时再+1发。"),
    dict(id="gem_range_1", name="扩域宝石", type="扩域", apply="all", shown="全部功法",
         eff={"范围加成": 1}, per={}, max=10, ref="标准宝石",
         miles={"5": {"范围加成": 1}, "10": {"范围加成": 1}},
         weight=15, quality="黄色", color="#f1c40f",
         desc="功法的作用范围+1格，5级与10级各再+1格。"),
    dict(id="gem_cd_1", name="急速宝石", type="急速", apply="mana_skill", shown="消耗灵力的功法",
         eff={"冷却降低": 0.05}, per={"冷却降低": 0.01}, max=10, ref="标准宝石",
         weight=15, quality="黄色", color="#f1c40f",
         desc="功法冷却缩短5%，每级再缩短1%。"),
    dict(id="gem_mana_1", name="节灵宝石", type="节灵", apply="mana_skill", shown="消耗灵力的功法",
         eff={"灵力消耗降低": 0.08}, per={"灵力消耗降低": 0.015}, max=10, ref="标准宝石",
         weight=15, quality="蓝色", color="#3498db",
         desc="功法灵力消耗降低8%，每级再降低1.5%。"),
    dict(id="gem_combo_1", name="玄天宝石", type="组合", apply="all", shown="全部功法",
         eff={"伤害加成": 0.06, "冷却降低": 0.03, "范围加成": 1}, per={"伤害加成": 0.015, "冷却降低": 0.005},
         max=15, ref="高阶宝石", weight=4, levels=[200, 99999], quality="橙色", color="#e67e22",
         desc="玄天三才：伤害、冷却与范围同时提升。200级以上掉落。"),
    dict(id="gem_ring_1", name="环射宝石", type="专属", apply="atk_006", shown="开枪",
         eff={"环射": 1, "子弹数量": 2}, per={}, max=5, ref="标准宝石",
         weight=5, levels=[400, 99999], quality="橙色", color="#e67e22",
         desc="开枪专属：子弹向四周环射，并多射出2发。400级以上掉落。"),
    dict(id="gem_punish_1", name="天罚宝石", type="专属", apply="active_mag_004", shown="神罚",
         eff={"目标加成": 2, "伤害加成": 0.1}, per={"伤害加成": 0.03}, max=10, ref="标准宝石",
         weight=5, levels=[500, 99999], quality="橙色", color="#e67e22",
         desc="神罚专属：天雷多劈2个目标，伤害提升10%。500级以上掉落。"),
]


def gem_cost_lists():
    std = []
    for lv in range(2, 11):
        std.append({"等级": lv, "材料": "宝石精华", "材料数量": 10 * (lv - 1), "灵石": 2000 * (lv - 1) * (lv - 1)})
    high = []
    for lv in range(2, 16):
        high.append({"等级": lv, "材料": "宝石精华", "材料数量": 20 * (lv - 1), "灵石": 10000 * (lv - 1) * (lv - 1)})
    return {"标准宝石": std, "高阶宝石": high}


def gem_table():
    out = []
    for g in GEMS:
        up = {"每级": dict(g["per"]), "里程碑": dict(g.get("miles", {}))}
        if g["ref"] == "标准宝石" and g["max"] < 10:
            # short gems list their own rows
            up["消耗"] = [r for r in gem_cost_lists()["标准宝石"] if r["等级"] <= g["max"]]
        else:
            up["消耗引用"] = g["ref"]
        out.append({
            "编号": g["id"], "名称": g["name"], "图标": "资源/宝石/%s.png" % g["name"],
            "品质": g["quality"], "颜色代码": g["color"], "描述": g["desc"],
            "类型": g["type"], "适用类型": g["apply"], "适用技能": g["shown"],
            "效果": dict(g["eff"]), "最大等级": g["max"], "升级": up,
        })
    return {"宝石列表": out, "通用消耗": gem_cost_lists()}


def drop_items():
    items = [
        {"编号": "stone_001", "名称": "灵石", "分类": "灵石", "品质": "白色", "颜色代码": "#FFFFFF",
         "图标": "资源/掉落物/灵石.png", "描述": "天地灵气凝聚的结晶，修炼通用货币与材料。",
         "堆叠上限": 99999999, "掉落数量范围": [10, 40], "掉落概率": 0.12},
        {"编号": "revive_stone", "名称": "复活石", "分类": "消耗品", "品质": "紫色", "颜色代码": "#9b59b6",
         "图标": "资源/掉落物/复活石.png", "描述": "蕴含一缕不灭魂火，身死时可原地复生。宝箱怪偶有掉落。",
         "堆叠上限": BIG, "仅特殊事件": "none"},
        {"编号": "gem_essence", "名称": "宝石精华", "分类": "宝石材料", "品质": "橙色", "颜色代码": "#e67e22",
         "图标": "资源/掉落物/宝石精华.png", "描述": "宝石怪体内的精粹，用于升级辅助宝石。",
         "堆叠上限": 9999999, "仅特殊事件": "gem_monster", "掉落数量范围": [2, 6]},
        {"编号": "enhance_stone", "名称": "强化石", "分类": "装备材料", "品质": "黄色", "颜色代码": "#f1c40f",
         "图标": "资源/掉落物/强化石.png", "描述": "淬炼红色与传世装备的灵石，多由Boss掉落。",
         "堆叠上限": BIG, "掉落数量范围": [1, 4],
         "掉落概率": {"白色": 0.0, "蓝色": 0.01, "黄色": 0.05, "boss": 1.0}},
        {"编号": "refine_stone", "名称": "洗练石", "分类": "装备材料", "品质": "橙色", "颜色代码": "#e67e22",
         "图标": "资源/掉落物/洗练石.png", "描述": "分解红色与传世装备所得，可重铸装备词条。",
         "堆叠上限": BIG, "仅特殊事件": "none"},
        {"编号": "skill_001", "名称": "初级功法", "分类": "功法", "品质": "白色", "颜色代码": "#FFFFFF",
         "图标": "资源/掉落物/初级功法.png", "描述": "记载入门心得的功法册，用于解锁与升级功法。",
         "堆叠上限": BIG, "掉落等级范围": [1, 99999], "掉落数量范围": [1, 2], "掉落概率": 0.1},
        {"编号": "skill_002", "名称": "中级功法", "分类": "功法", "品质": "蓝色", "颜色代码": "#3498db",
         "图标": "资源/掉落物/中级功法.png", "描述": "进阶功法册，功法升至6级以上所需。",
         "堆叠上限": BIG, "掉落等级范围": [40, 99999], "掉落数量范围": [1, 1], "掉落概率": 0.06},
        {"编号": "skill_003", "名称": "高级功法", "分类": "功法", "品质": "黄色", "颜色代码": "#f1c40f",
         "图标": "资源/掉落物/高级功法.png", "描述": "高深功法册，功法升至11级以上所需。",
         "堆叠上限": BIG, "掉落等级范围": [200, 99999], "掉落数量范围": [1, 1], "掉落概率": 0.04},
        {"编号": "skill_004", "名称": "特级功法", "分类": "功法", "品质": "橙色", "颜色代码": "#e67e22",
         "图标": "资源/掉落物/特级功法.png", "描述": "失传已久的无上功法册，功法升至16级以上所需。",
         "堆叠上限": BIG, "掉落等级范围": [800, 99999], "掉落数量范围": [1, 1], "掉落概率": 0.02},
        {"编号": "skill_shard_004", "名称": "特级功法残卷", "分类": "功法残卷", "品质": "橙色", "颜色代码": "#e67e22",
         "图标": "资源/掉落物/特级功法残卷.png", "描述": "稀有怪物身上的残页，集齐10张可合成一本特级功法。",
         "堆叠上限": BIG, "仅特殊事件": "rare_monster", "启用": True, "掉落数量范围": [1, 2]},
        {"编号": "mat_herb_01", "名称": "青灵草", "分类": "材料", "品质": "白色", "颜色代码": "#FFFFFF",
         "图标": "资源/掉落物/青灵草.png", "描述": "山野间常见的灵草，可在集市出售或合成紫髓花。",
         "堆叠上限": BIG, "掉落等级范围": [1, 80], "掉落数量范围": [1, 3], "掉落概率": 0.5},
        {"编号": "mat_herb_02", "名称": "紫髓花", "分类": "材料", "品质": "蓝色", "颜色代码": "#3498db",
         "图标": "资源/掉落物/紫髓花.png", "描述": "吸饱灵气的紫色灵花，解锁寒冰剑法的药引。",
         "堆叠上限": BIG, "掉落等级范围": [40, 400], "掉落数量范围": [1, 2], "掉落概率": 0.4},
        {"编号": "mat_ore_01", "名称": "玄铁精", "分类": "材料", "品质": "黄色", "颜色代码": "#f1c40f",
         "图标": "资源/掉落物/玄铁精.png", "描述": "地脉深处的玄铁，解锁进阶功法所需。",
         "堆叠上限": BIG, "掉落等级范围": [150, 1200], "掉落数量范围": [1, 2], "掉落概率": 0.35},
        {"编号": "mat_core_01", "名称": "妖兽内丹", "分类": "材料", "品质": "紫色", "颜色代码": "#9b59b6",
         "图标": "资源/掉落物/妖兽内丹.png", "描述": "妖兽毕生修为所凝，解锁高阶功法所需。",
         "堆叠上限": BIG, "掉落等级范围": [300, 3000], "掉落数量范围": [1, 1], "掉落概率": 0.3},
        {"编号": "mat_essence_01", "名称": "天地灵髓", "分类": "材料", "品质": "橙色", "颜色代码": "#e67e22",
         "图标": "资源/掉落物/天地灵髓.png", "描述": "天地初开时遗落的灵髓，顶级功法的解锁之物。",
         "堆叠上限": BIG, "掉落等级范围": [800, 99999], "掉落数量范围": [1, 1], "掉落概率": 0.25},
        {"编号": "mat_dragon_01", "名称": "真龙逆鳞", "分类": "材料", "品质": "红色", "颜色代码": "#e74c3c",
         "图标": "资源/掉落物/真龙逆鳞.png", "描述": "传说中真龙颈下的逆鳞，集市高价收购。",
         "堆叠上限": BIG, "掉落等级范围": [2000, 99999], "掉落数量范围": [1, 1], "掉落概率": 0.2},
    ]
    for g in GEMS:
        d = {"编号": g["id"], "名称": g["name"], "分类": "宝石", "品质": g["quality"], "颜色代码": g["color"],
             "图标": "资源/宝石/%s.png" % g["name"], "描述": g["desc"], "堆叠上限": 1,
             "仅特殊事件": "gem_monster", "权重": g["weight"]}
        if "levels" in g:
            d["掉落等级范围"] = list(g["levels"])
        items.append(d)
    return items


# World-changing stones: id, name, quality, colour, slot type, effect, drop chance, drop level range,
# description. Ranges [lo, hi] are rolled to whole numbers when the stone is placed.
STONES = [
    dict(id="hjs_00001", name="普通怪物石", q="白色", color="#FFFFFF", slot="怪物",
         eff={"额外怪物数_白色": [4, 8]}, p=0.06, desc="本关额外出现4~8只普通怪物。"),
    dict(id="hjs_00002", name="魔法怪物石", q="蓝色", color="#3498db", slot="怪物",
         eff={"额外怪物数_蓝色": [2, 4]}, p=0.04, desc="本关额外出现2~4只魔法怪物（蓝色）。"),
    dict(id="hjs_00003", name="稀有怪物石", q="黄色", color="#f1c40f", slot="怪物",
         eff={"额外怪物数_黄色": [1, 2]}, p=0.02, lv=[20, 99999], desc="本关额外出现1~2只稀有怪物（黄色）。"),
    dict(id="hjs_00004", name="Boss召唤石", q="橙色", color="#e67e22", slot="怪物",
         eff={"额外Boss数量": 1}, p=0.015, lv=[10, 99999], desc="最后一关必定多出现1只Boss。"),
    dict(id="hjs_00005", name="聚宝石", q="黄色", color="#f1c40f", slot="资源",
         eff={"金币倍率": 1.5}, p=0.015, lv=[30, 99999], desc="本图灵石掉落变为1.5倍（多块叠加相加）。"),
    dict(id="hjs_00006", name="扩域石", q="蓝色", color="#3498db", slot="地图",
         eff={"地图尺寸增加": [3, 6]}, p=0.02, lv=[20, 99999], desc="地图尺寸扩大3~6格，容纳更多妖兽。"),
    dict(id="hjs_00007", name="冰封石", q="蓝色", color="#5dade2", slot="地图",
         eff={"覆盖地形": "雪地", "经验倍率": 0.05}, p=0.01, lv=[50, 99999], desc="将战场化为雪原，经验+5%。"),
    dict(id="hjs_00008", name="裂隙石", q="紫色", color="#9b59b6", slot="地图",
         eff={"覆盖地形": "裂隙", "地图尺寸增加": 2, "额外怪物数_蓝色": 2}, p=0.008, lv=[200, 99999],
         desc="撕开虚空裂隙：地形变为裂隙，地图+2格，额外2只魔法怪物。"),
    dict(id="hjs_00009", name="战意石", q="黄色", color="#f39c12", slot="资源",
         eff={"攻击加成": 0.1, "防御加成": 0.1, "移速加成": 0.05}, p=0.01, lv=[100, 99999],
         desc="开战时攻击与防御+10%，移速+5%。"),
    dict(id="hjs_00011", name="经验换界石", q="蓝色", color="#4488FF", slot="资源",
         eff={"经验倍率": 0.2}, p=None, desc="经验+20%", icon="资源/换界石/经验换界石.png"),
]


def stone_items():
    out = []
    for s in STONES:
        d = {"编号": s["id"], "名称": s["name"], "分类": "换界石", "品质": s["q"], "颜色代码": s["color"],
             "图标": s.get("icon", "资源/换界石/%s.png" % s["name"]), "描述": s["desc"], "堆叠上限": 99999}
        if s["p"] is None:
            d["仅特殊事件"] = "none"
        else:
            d["掉落概率"] = s["p"]
            d["掉落数量范围"] = [1, 1]
            if "lv" in s:
                d["掉落等级范围"] = list(s["lv"])
        out.append(d)
    return out


def modifiers():
    out = []
    for s in STONES:
        out.append({"编号": s["id"], "名称": s["name"], "图标": s.get("icon", "资源/换界石/%s.png" % s["name"]),
                    "颜色代码": s["color"], "槽位类型": s["slot"], "效果": dict(s["eff"])})
    return out


def combine_rules():
    def rule(src, n, dst, name, cat, m=1):
        return {"消耗材料": [{"编号": src, "数量": n}], "产出物品": {"编号": dst, "名称": name, "分类": cat, "数量": m}}
    return {"合成规则": [
        rule("skill_001", 5, "skill_002", "中级功法", "功法"),
        rule("skill_002", 5, "skill_003", "高级功法", "功法"),
        rule("skill_003", 5, "skill_004", "特级功法", "功法"),
        rule("skill_shard_004", 10, "skill_004", "特级功法", "功法"),
        rule("hjs_00001", 3, "hjs_00002", "魔法怪物石", "换界石"),
        rule("hjs_00002", 3, "hjs_00003", "稀有怪物石", "换界石"),
        rule("hjs_00003", 3, "hjs_00004", "Boss召唤石", "换界石"),
        rule("mat_herb_01", 10, "mat_herb_02", "紫髓花", "材料"),
    ]}


def enhancement():
    tiers = {"红色": (1, 10000), "先祖": (2, 20000), "远古": (3, 40000), "太古": (5, 80000)}
    rates = [1.0, 1.0, 1.0, 0.95, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4]
    out = {}
    for name, (stones, gold) in tiers.items():
        rows = []
        for lv in range(1, 11):
            rows.append({"等级": lv, "强化石": stones * lv, "灵石": gold * lv, "成功率": rates[lv - 1]})
        out[name] = {"每级": rows}
    return {"每级提升比例": 0.05, "品质": out}


def potions():
    return {
        "药剂类型": {
            "生命": {"名称": "生命药剂", "属性名": "生命", "效果类型": "heal_hp",
                   "效果描述": "立即恢复一定比例的生命", "图标": "资源/药剂/生命药剂.png"},
            "灵力": {"名称": "灵力药剂", "属性名": "灵力", "效果类型": "restore_mp",
                   "效果描述": "立即恢复一定比例的灵力", "图标": "资源/药剂/灵力药剂.png"},
            "狂暴": {"名称": "狂暴药剂", "属性名": "攻击", "效果类型": "heal_both",
                   "效果描述": "10秒内攻击力提升", "图标": "资源/药剂/狂暴药剂.png"},
            "疾风": {"名称": "疾风药剂", "属性名": "移速", "效果类型": "heal_both",
                   "效果描述": "10秒内移动速度提升", "图标": "资源/药剂/疾风药剂.png"},
            "回春": {"名称": "回春药剂", "属性名": "生命恢复", "效果类型": "heal_both",
                   "效果描述": "立即回复一段生命", "图标": "资源/药剂/回春药剂.png"},
        },
        "药剂等级": {
            "低级": {"名称": "低级", "等级": 1, "基础回复量范围": [15, 25], "品质": "白色"},
            "中级": {"名称": "中级", "等级": 30, "基础回复量范围": [25, 40], "品质": "蓝色"},
            "高级": {"名称": "高级", "等级": 60, "基础回复量范围": [40, 60], "品质": "黄色"},
            "特级": {"名称": "特级", "等级": 90, "基础回复量范围": [60, 80], "品质": "橙色"},
        },
        "额外效果": {"回复量提升": {"范围": [10, 30]}},
        "掉落配置": {"掉落概率": 0.02, "掉落等级范围": [1, 99999]},
        "全局冷却时间": 20.0,
    }


def drop_rules():
    return {
        "levels": {
            "1-10": {"base_drop_rate": 0.45, "max_drop_count": 2},
            "11-20": {"base_drop_rate": 0.4, "max_drop_count": 2},
            "21-30": {"base_drop_rate": 0.35, "max_drop_count": 3},
            "默认": {"base_drop_rate": 0.35, "max_drop_count": 2},
        },
        "quality_drop_mult": {"白色": 1.0, "蓝色": 1.5, "黄色": 2.5},
        "global": {"default_drop_rate": 0.35, "default_max_drop": 2},
        "ling_shi": {
            "interval": 10,
            "max_segment": 999999,
            "base": {
                "白色": {"rate": 0.5, "count_min": 10, "count_max": 20},
                "蓝色": {"rate": 0.65, "count_min": 20, "count_max": 40},
                "黄色": {"rate": 0.85, "count_min": 40, "count_max": 80},
                "boss": {"count": 800},
            },
            "increment": {"count_per_interval": 6, "boss_per_interval": 300},
        },
    }
