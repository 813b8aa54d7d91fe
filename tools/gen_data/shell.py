"""Quests, market, hub tips and the update log."""


def stone(n):
    return {"type": "灵石", "count": n}


def stone_rand(a, b):
    return {"type": "灵石_随机", "min": a, "max": b}


def item(iid, n, t):
    return {"type": "物品", "item_id": iid, "count": n, "item_type": t}


def item_rand(iid, a, b, t):
    return {"type": "物品_随机", "item_id": iid, "min": a, "max": b, "item_type": t}


def q(id, name, desc, event, typ, order, target=1, rewards=None, stages=None, reset_daily=None, prev="",
      unlock_level=0):
    r = {"id": id, "name": name, "desc": desc, "event": event, "type": typ, "order": order,
         "reset_daily": True if reset_daily is None else reset_daily, "prev": prev, "unlock_level": unlock_level}
    if stages is not None:
        r["stages"] = stages
    else:
        r["target"] = target
        r["rewards"] = rewards or []
    return r


def st(name, target, rewards):
    return {"name": name, "target": target, "rewards": rewards}


def quests():
    Q = []
    # daily quests
    Q.append(q("daily_battle", "每日征战", "今日通关{target}个关卡", "战斗通关", "daily", 10, 10,
               [stone(5000), item("revive_stone", 5, "消耗品")]))
    Q.append(q("daily_kill", "每日斩妖", "今日击杀{target}只妖兽", "击杀怪物", "daily", 11, 200,
               [stone_rand(3000, 8000)]))
    Q.append(q("daily_gain", "聚灵", "今日获得{target}灵石", "获得灵石", "daily", 12, 20000,
               [item("enhance_stone", 2, "装备材料")]))
    Q.append(q("daily_spend", "散财童子", "今日消耗{target}灵石", "消耗灵石", "daily", 13, 50000,
               [item_rand("skill_001", 2, 5, "功法")]))
    Q.append(q("daily_salvage", "炼器", "今日分解{target}件装备", "分解装备", "daily", 14, 20,
               [item("gem_essence", 30, "宝石材料"), stone(3000)]))
    Q.append(q("daily_skill", "参悟功法", "今日解锁或升级{target}次功法", "功法操作", "daily", 15, 1,
               [item("gem_essence", 20, "宝石材料")]))
    Q.append(q("daily_level", "精进不休", "今日提升{target}次等级", "角色等级", "daily", 16, 3,
               [item("hjs_00011", 1, "换界石")]))
    Q.append(q("daily_hundred", "一日百战", "在一天之内通关{target}个关卡（仅可领取一次）", "战斗通关", "daily", 17, 50,
               [item("upgrade_card", 1, "消耗品"), stone(20000)], reset_daily=False))
    Q.append(q("daily_potion", "以药养身", "今日服用{target}瓶药剂", "使用药剂", "daily", 18, 5,
               [stone(3000)]))
    # daily chain
    Q.append(q("loop_daily_kill", "斩妖轮回", "今日累计击杀{target}只妖兽", "击杀怪物", "loop", 20,
               stages=[st("初阵", 100, [stone(2000)]),
                       st("鏖战", 300, [stone(5000), item("hjs_00001", 2, "换界石")]),
                       st("屠魔", 600, [stone(10000), item("hjs_00004", 1, "换界石")])]))
    # growth chains
    Q.append(q("grow_level", "修为精进", "等级达到{target}", "角色等级", "loop", 30, reset_daily=False,
               stages=[st("初窥门径", 10, [stone(10000), item("skill_001", 5, "功法")]),
                       st("渐入佳境", 30, [stone(30000), item("skill_002", 3, "功法")]),
                       st("小有所成", 60, [stone(60000), item("enhance_stone", 5, "装备材料")]),
                       st("百炼成钢", 100, [stone(100000), item("upgrade_card", 1, "消耗品")]),
                       st("登堂入室", 200, [stone(200000), item("skill_003", 3, "功法")]),
                       st("一代宗师", 500, [stone(500000), item("refine_stone", 5, "装备材料")]),
                       st("千锤百炼", 1000, [stone(1000000), item("skill_004", 3, "功法")]),
                       st("问鼎仙途", 2000, [stone(3000000), item("upgrade_card", 5, "消耗品")]),
                       st("万古长青", 5000, [stone(10000000), item("upgrade_card", 10, "消耗品")])]))
    Q.append(q("grow_skill", "功法大成", "习得{target}门功法", "学习功法", "loop", 31, reset_daily=False,
               stages=[st("博闻", 5, [item("skill_001", 10, "功法")]),
                       st("强识", 8, [item("skill_002", 5, "功法")]),
                       st("通玄", 12, [item("skill_003", 3, "功法")]),
                       st("万法", 18, [item("skill_003", 6, "功法"), item("gem_essence", 200, "宝石材料")]),
                       st("归一", 27, [item("skill_004", 5, "功法")])]))
    Q.append(q("grow_spend", "挥金如土", "累计消耗{target}灵石", "消耗灵石", "loop", 32, reset_daily=False,
               stages=[st("小试", 100000, [item("enhance_stone", 5, "装备材料")]),
                       st("阔绰", 1000000, [item("refine_stone", 3, "装备材料")]),
                       st("豪掷", 10000000, [item("refine_stone", 10, "装备材料"), item("gem_essence", 500, "宝石材料")]),
                       st("富甲一方", 100000000, [item("upgrade_card", 10, "消耗品")])]))
    Q.append(q("grow_equip", "神兵收藏", "背包中收藏{target}件黄色或橙色装备", "装备收集", "loop", 33,
               reset_daily=False,
               stages=[st("初藏", 5, [stone(5000)]), st("小藏", 15, [stone(20000), item("enhance_stone", 3, "装备材料")]),
                       st("珍藏", 30, [stone(80000), item("refine_stone", 2, "装备材料")]),
                       st("宝库", 60, [stone(200000), item("gem_damage_1", 1, "宝石")])]))
    # achievements
    A = [
        ("ach_clear_1", "初入仙途", "首次通关一个关卡", "战斗通关", 1, [stone(5000), item("hjs_00001", 3, "换界石")], "", 0),
        ("ach_clear_100", "百战不殆", "累计通关{target}个关卡", "战斗通关", 100, [stone(50000), item("skill_002", 3, "功法")],
         "ach_clear_1", 0),
        ("ach_clear_1000", "千锤百战", "累计通关{target}个关卡", "战斗通关", 1000,
         [stone(500000), item("upgrade_card", 3, "消耗品")], "ach_clear_100", 0),
        ("ach_kill_1000", "斩妖除魔", "累计击杀{target}只妖兽", "击杀怪物", 1000, [stone(20000)], "", 0),
        ("ach_kill_10000", "万妖辟易", "累计击杀{target}只妖兽", "击杀怪物", 10000,
         [stone(200000), item("hjs_00004", 3, "换界石")], "ach_kill_1000", 0),
        ("ach_kill_100000", "屠尽妖邪", "累计击杀{target}只妖兽", "击杀怪物", 100000,
         [stone(2000000), item("skill_004", 3, "功法")], "ach_kill_10000", 0),
        ("ach_gain_1m", "腰缠万贯", "累计获得{target}灵石", "获得灵石", 1000000, [item("gem_essence", 100, "宝石材料")], "", 0),
        ("ach_gain_100m", "富可敌国", "累计获得{target}灵石", "获得灵石", 100000000,
         [item("gem_damage_2", 1, "宝石")], "ach_gain_1m", 0),
        ("ach_level_100", "百级修士", "等级达到{target}", "角色等级", 100, [item_rand("skill_002", 3, 6, "功法")], "", 0),
        ("ach_level_1000", "千级大能", "等级达到{target}", "角色等级", 1000,
         [item_rand("skill_004", 2, 4, "功法"), stone(1000000)], "ach_level_100", 500),
        ("ach_skill_5", "博学多才", "习得{target}门功法", "学习功法", 5, [stone(20000)], "", 0),
        ("ach_skill_ops", "勤修苦练", "累计解锁或升级功法{target}次", "功法操作", 50,
         [item("skill_003", 3, "功法")], "", 10),
        ("ach_salvage_100", "化腐朽为神奇", "累计分解{target}件装备", "分解装备", 100, [item("enhance_stone", 5, "装备材料")], "", 0),
        ("ach_salvage_1000", "炼器宗师", "累计分解{target}件装备", "分解装备", 1000,
         [item("refine_stone", 5, "装备材料")], "ach_salvage_100", 0),
        ("ach_spend_1m", "一掷千金", "累计消耗{target}灵石", "消耗灵石", 1000000, [item("hjs_00011", 3, "换界石")], "", 0),
        ("ach_equip_yellow", "宝物满囊", "背包中同时持有{target}件黄色或橙色装备", "装备收集", 20,
         [stone_rand(20000, 50000)], "", 0),
        ("achieve_equip_orange_10", "橙装收藏家", "背包中同时持有{target}件橙色装备", "装备收集", 10,
         [item("refine_stone", 3, "装备材料"), stone(100000)], "", 50),
        ("ach_potion_100", "百草尝遍", "累计服用{target}瓶药剂", "使用药剂", 100, [item("revive_stone", 5, "消耗品")], "", 0),
    ]
    for i, (id, name, desc, ev, target, rewards, prev, ul) in enumerate(A):
        Q.append(q(id, name, desc, ev, "achievement", 100 + i, target, rewards, prev=prev, unlock_level=ul,
                   reset_daily=False))
    return Q


def goods(name, desc, quality, price, item_id, item_type, discount=1.0, is_sell=False, batch=None):
    g = {"name": name, "desc": desc, "quality": quality, "price": price, "discount": discount,
         "item_id": item_id, "item_type": item_type, "is_sell": is_sell}
    if batch is not None:
        g["batch_sizes"] = batch
    return g


def market():
    return {"categories": [
        {"id": "material", "name": "材料", "icon": "🧱", "items": [
            goods("强化石", "强化红色与传世装备", "稀有", 20000, "enhance_stone", "装备材料"),
            goods("洗练石", "重铸装备的一条词条", "史诗", 300000, "refine_stone", "装备材料"),
            goods("复活石", "死亡后原地复活", "普通", 800, "revive_stone", "消耗品"),
            goods("紫髓花", "解锁寒冰剑法与金刚诀的药引", "普通", 3000, "mat_herb_02", "材料"),
        ]},
        {"id": "skill", "name": "功法", "icon": "📜", "items": [
            goods("初级功法", "功法升至2~5级所需", "普通", 5000, "skill_001", "功法"),
            goods("中级功法", "功法升至6~10级所需", "稀有", 30000, "skill_002", "功法"),
            goods("高级功法", "功法升至11~15级所需\n限时八折", "史诗", 200000, "skill_003", "功法", discount=0.8),
            goods("特级功法", "功法升至16~20级所需", "传说", 1500000, "skill_004", "功法"),
        ]},
        {"id": "gem", "name": "宝石", "icon": "💎", "items": [
            goods("宝石精华", "升级辅助宝石的材料", "稀有", 3000, "gem_essence", "宝石材料"),
            goods("增伤宝石", "功法伤害提升的辅助宝石", "史诗", 300000, "gem_damage_1", "宝石"),
            goods("急速宝石", "缩短功法冷却的辅助宝石", "史诗", 300000, "gem_cd_1", "宝石"),
        ]},
        {"id": "stone", "name": "换界石", "icon": "🪨", "items": [
            goods("普通怪物石", "额外刷出普通怪物", "普通", 5000, "hjs_00001", "换界石"),
            goods("魔法怪物石", "额外刷出魔法怪物", "稀有", 15000, "hjs_00002", "换界石"),
            goods("Boss召唤石", "最后一关必定多出一只Boss", "史诗", 60000, "hjs_00004", "换界石"),
            goods("经验换界石", "经验+20%", "稀有", 40000, "hjs_00011", "换界石"),
        ]},
        {"id": "treasure", "name": "珍宝", "icon": "🎁", "items": [
            goods("升级卡", "使用后等级+1", "传说", 800000, "upgrade_card", "消耗品"),
            goods("神秘遗物", "30%获得白色遗物，20%获得蓝色遗物，50%一无所获", "传说", 300000, "", "遗物购买"),
        ]},
        {"id": "sell", "name": "出售", "icon": "💰", "items": [
            goods("出售青灵草", "集市收购青灵草", "普通", 30, "mat_herb_01", "材料", is_sell=True, batch=[1, 10, 100]),
            goods("出售紫髓花", "集市收购紫髓花", "普通", 400, "mat_herb_02", "材料", is_sell=True, batch=[1, 10, 100]),
            goods("出售玄铁精", "集市收购玄铁精", "稀有", 2000, "mat_ore_01", "材料", is_sell=True, batch=[1, 10]),
            goods("出售妖兽内丹", "集市收购妖兽内丹", "稀有", 8000, "mat_core_01", "材料", is_sell=True, batch=[1, 10]),
            goods("出售天地灵髓", "集市收购天地灵髓", "史诗", 40000, "mat_essence_01", "材料", is_sell=True),
            goods("出售真龙逆鳞", "集市高价收购真龙逆鳞", "传说", 200000, "mat_dragon_01", "材料", is_sell=True),
        ]},
    ]}


def tips():
    return {"tips": [
        "红色装备只在Boss身上掉落\n放入Boss召唤石，最后一关必定多一只Boss",
        "刷经验的搭配：\n普通怪物石×2 + 经验换界石×1",
        "宝石升级在背包的宝石栏里\n宝石精华来自宝石怪与分解宝石",
        "每100级可以转生一次\n转生获得属性加成和天赋点",
        "天赋点只来自转生\n人物天赋与地图天赋各得1点",
        "世界火炬可以调整世界难度\n难度越高，修为与灵石越多",
        "复活石可以在集市购买\n困难以上难度死亡会扣除复活石",
        "换界石可以在背包中合成\n3块低阶石合成1块高阶石",
        "强化红色装备需要强化石\n+4以后可能失败，请备足灵石",
        "功法升级需要功法册\n初级功法可以5合1为中级功法",
        "旋风斩开启后每秒消耗灵力\n再次点击即可关闭",
        "装备可以穿戴高于自身10级的\n去挑战更高等级的地图吧",
        "鸿蒙秘境在吊炸天及以上难度开放\n妖兽等级可自定，1000级起",
        "特级功法残卷集齐10张\n可在背包中合成特级功法",
    ]}


def update_log():
    return [
        {"版本号": "0.3.1", "更新时间": "2025-01-15", "更新内容": [
            "新增鸿蒙秘境：1000级以上可自定义妖兽等级",
            "世界难度扩展至七档，高难度提供更多修为与灵石",
            "新增神罚、Vorel等高阶主动功法",
            "辅助宝石新增专属类型，开枪与神罚各有专属宝石",
            "地图天赋新增点石成金系列，可将换界石化为经验换界石",
        ]},
        {"版本号": "0.3.0", "更新时间": "2024-12-20", "更新内容": [
            "开放转生系统，每100级可转生一次",
            "新增人物天赋树：武道与法道",
            "新增地图天赋树与遗物系统",
            "集市新增换界石与珍宝分类",
        ]},
        {"版本号": "0.2.5", "更新时间": "2024-11-28", "更新内容": [
            "新增红色装备的强化，最高+10",
            "新增装备洗练与铁匠",
            "优化背包整理，同类材料自动合并",
        ]},
        {"版本号": "0.2.0", "更新时间": "2024-11-01", "更新内容": [
            "新增换界石与地图修饰器槽位",
            "新增宝箱怪、宝石怪与怪物传送门",
            "新增每日任务与成长任务",
        ]},
        {"版本号": "0.1.0", "更新时间": "2024-10-10", "更新内容": [
            "Zelvoran 首次测试：网格战斗、自动攻击、功法与装备掉落",
        ]},
    ]


PRIVACY = """感谢您选择《Zelvoran》！

在您使用本游戏前，请仔细阅读本隐私政策。

━━━━━━━━━━━━━━━━━━━━━━━━━━━

一、我们收集哪些信息
本游戏为单机游戏，不收集您的姓名、手机号、身份证号等任何个人身份信息。您的修炼进度、背包与设置只保存在您自己的设备上。

二、信息如何使用
设备上保存的游戏数据只用于读取和继续您的游戏进度，不会上传到任何服务器，也不会用于广告推送或用户画像。

三、我们申请的权限
存储权限：用于读写游戏存档与设置文件。
网络权限（可选）：仅在您主动使用时用于获取游戏资源更新，不影响离线游玩。

四、数据安全
您的存档以文件形式保存在设备的应用数据目录中，卸载游戏或清除应用数据会将其一并删除。
建议您在更换设备或清理手机前，使用游戏内的导出功能备份存档。

五、未成年人保护
我们建议未成年人在监护人的陪同与指导下游玩，并合理安排游戏时间，劳逸结合。

六、政策更新
本政策如有修改，更新后的内容会在您下次启动游戏时重新展示，需要您再次确认后方可继续游戏。

━━━━━━━━━━━━━━━━━━━━━━━━━━━

点击“同意并继续”，即表示您已阅读并同意本隐私政策的全部内容。
"""
