"""Skills (功法), pets, pet skills, titles, wings, rebirth and the two talent trees."""

NONE_COST = {"type": "none", "value": 0}


def mp(v):
    return {"type": "mp", "value": v}


def cost_rows(scale=1, top=20):
    """One row per target level 2..top: books of the level band, spirit stones rising with it."""
    rows = []
    bands = [(2, 5, "skill_001", 1000), (6, 10, "skill_002", 5000), (11, 15, "skill_003", 30000),
             (16, 20, "skill_004", 200000)]
    for lo, hi, book, gold in bands:
        for lv in range(lo, min(hi, top) + 1):
            k = lv - lo + 1
            rows.append({"level": lv, "material": book, "material_count": k * scale, "gold": gold * k * scale})
    return rows


def skill(id, name, category, quality, req, unlock, effects, per_level, cost, cooldown, desc,
          max_level=20, costs=None, costs_ref="普通功法", icon=None, **extra):
    up = {"per_level": per_level, "milestones": extra.pop("milestones", {}), "max_cost": extra.pop("max_cost", 0)}
    if costs is not None:
        up["costs"] = costs
    else:
        up["costs_ref"] = costs_ref
    rec = {
        "id": id, "name": name, "icon": icon or "资源/功法/%s.png" % name, "desc": desc,
        "quality": quality, "category": category, "enabled": True, "req_level": req,
        "unlock_materials": unlock, "level": 1, "max_level": max_level, "cost": cost,
        "cooldown": cooldown, "min_cooldown": extra.pop("min_cooldown", 0.0),
        "can_use_gem": extra.pop("can_use_gem", True), "gems": [],
        "seal_ratio": extra.pop("seal_ratio", 0.0), "effects": effects, "upgrade": up,
    }
    assert not extra, extra
    return rec


BASIC, ACTIVE, PASSIVE, AURA = "普通攻击功法", "主动技能", "心法", "光环功法"


def skills():
    s = []
    # slot 0: basic attacks and their procs
    s.append(skill("atk_001", "烈火刀法", BASIC, "普通", 1, {},
                   {"type": "active", "target": "single", "damage_mult": 1.0, "attribute": "fire",
                    "proc_type": "cleave", "proc_chance": 0.3, "extra_targets": 2, "special": "烈火横扫，额外波及2个目标"},
                   {"damage_mult": 0.05, "proc_chance": 0.01}, NONE_COST, 0.0,
                   "入门刀法，刀锋裹挟烈焰。普攻有概率横扫，额外命中周围敌人。",
                   costs=cost_rows()))
    s.append(skill("atk_002", "雷霆刀法", BASIC, "精品", 30, {"skill_001": 5},
                   {"type": "active", "target": "single", "damage_mult": 1.1, "attribute": "lightning",
                    "proc_type": "lightning_chain", "proc_chance": 0.25, "chain_count": 2,
                    "chain_damage_mult": 0.5, "special": "引落雷霆，在敌人间连锁跳跃"},
                   {"damage_mult": 0.05, "chain_damage_mult": 0.02}, NONE_COST, 0.0,
                   "刀引天雷。普攻有概率释放连锁闪电。",
                   milestones={"10": {"chain_count": 1}, "20": {"chain_count": 1}}))
    s.append(skill("atk_003", "寒冰剑法", BASIC, "稀有", 60, {"skill_001": 10, "mat_herb_02": 5},
                   {"type": "active", "target": "single", "damage_mult": 1.1, "attribute": "ice",
                    "proc_type": "atk_buff", "proc_chance": 0.2, "buff_atk_percent": 0.1, "buff_duration": 5.0,
                    "special": "霜寒之力：短时间内攻击力提升"},
                   {"damage_mult": 0.05, "buff_atk_percent": 0.01}, NONE_COST, 0.0,
                   "剑气凝霜。普攻有概率获得霜寒之力，攻击力提升数秒。"))
    s.append(skill("atk_004", "分身攻击", BASIC, "稀有", 120, {"skill_002": 5},
                   {"type": "active", "target": "single", "damage_mult": 1.2, "attribute": "physical",
                    "proc_type": "afterimage", "proc_chance": 0.2, "extra_targets": 2, "special": "幻化分身，追加一次残影斩击"},
                   {"damage_mult": 0.06, "proc_chance": 0.005}, NONE_COST, 0.0,
                   "身形一分为三。普攻有概率召出残影，对多名敌人追加斩击。"))
    s.append(skill("atk_005", "快来帮忙", BASIC, "史诗", 250, {"skill_002": 10, "mat_core_01": 5},
                   {"type": "active", "target": "single", "damage_mult": 1.2, "attribute": "magic",
                    "proc_type": "summon_assistant", "proc_chance": 0.15, "summon_count": 1,
                    "summon_duration": 5.0, "summon_damage": 0.5, "special": "召唤分身助战"},
                   {"damage_mult": 0.05, "summon_damage": 0.03, "summon_duration": 0.2}, NONE_COST, 0.0,
                   "一声大喊，分身前来助战。普攻有概率召唤分身并肩作战。",
                   milestones={"10": {"summon_count": 1}, "20": {"summon_count": 1}},
                   costs_ref="高阶功法"))
    s.append(skill("atk_006", "开枪", BASIC, "史诗", 400, {"skill_003": 5},
                   {"type": "active", "target": "single", "damage_mult": 4.0, "attribute": "physical",
                    "proc_type": "gun_shot", "bullet_count": 3, "bullet_range": 850, "bullet_speed": 1100,
                    "special": "以灵力铸弹，散射穿透子弹"},
                   {"damage_mult": 0.15}, NONE_COST, 0.0,
                   "异界传来的奇术。普攻改为散射穿透子弹。",
                   milestones={"10": {"bullet_count": 1}, "20": {"bullet_count": 1}},
                   costs_ref="高阶功法"))
    s.append(skill("atk_007", "MP5", BASIC, "传说", 800, {"skill_003": 10, "mat_essence_01": 5},
                   {"type": "active", "target": "single", "damage_mult": 2.0, "attribute": "physical",
                    "proc_type": "mp5_shot", "bullet_count": 3, "bullet_range": 850, "bullet_speed": 1100,
                    "special": "连发灵弹，压制成群妖兽"},
                   {"damage_mult": 0.1}, NONE_COST, 0.0,
                   "异界神器。普攻改为高速连发。", icon="资源/功法/mp5.png",
                   milestones={"10": {"bullet_count": 1}, "20": {"bullet_count": 2}},
                   costs_ref="高阶功法"))
    # slot 1: cast skills, one per target mode
    s.append(skill("active_mag_001", "火球术", ACTIVE, "普通", 1, {},
                   {"type": "active", "target": "single_shot", "damage_mult": 1.5, "range": 10, "fireball_count": 3,
                    "attribute": "fire", "special": "连发火球追踪敌人"},
                   {"damage_mult": 0.1, "cost": 1}, mp(8), 3.0,
                   "凝聚真火，连发数枚火球追踪最近的敌人。",
                   milestones={"5": {"fireball_count": 1}, "10": {"fireball_count": 1}, "15": {"fireball_count": 1},
                               "20": {"fireball_count": 1}}))
    s.append(skill("active_phy_002", "旋风斩", ACTIVE, "精品", 10, {"skill_001": 3},
                   {"type": "active", "target": "aoe", "damage_mult": 0.5, "radius": 3, "hit_interval": 0.5,
                    "mp_per_second": 2, "attribute": "wind", "special": "开启后持续旋转，每秒消耗灵力"},
                   {"damage_mult": 0.04, "mp_per_second": 0.2}, mp(2), 1.0,
                   "周身卷起刀风，开启后持续伤害周围敌人，再次点击关闭。",
                   milestones={"10": {"radius": 1}, "20": {"radius": 1}}))
    s.append(skill("active_phy_001", "崩山击", ACTIVE, "精品", 20, {"skill_001": 5},
                   {"type": "active", "target": "leap_smash", "damage_mult": 2.5, "range": 10, "splash": 2,
                    "attribute": "earth", "special": "跃向敌群最密处，落地震荡"},
                   {"damage_mult": 0.15, "cost": 1}, mp(12), 6.0,
                   "纵身跃入敌群，一击崩山，溅射周围敌人。",
                   milestones={"10": {"splash": 1}}))
    s.append(skill("active_mag_002", "火墙", ACTIVE, "精品", 40, {"skill_001": 8},
                   {"type": "active", "target": "fire_wall", "damage_mult": 0.6, "range": 5, "radius": 2,
                    "duration": 3.0, "tick_interval": 0.5, "attribute": "fire", "special": "在敌群中燃起火墙"},
                   {"damage_mult": 0.04, "cooldown": -0.2, "duration": 0.1}, mp(15), 8.0,
                   "引地火成墙，灼烧其中的敌人。冷却随等级缩短，最短4秒。", min_cooldown=4.0))
    s.append(skill("active_phy_003", "我发飙了", ACTIVE, "稀有", 80, {"skill_002": 3},
                   {"type": "active", "target": "afterimage_burst", "damage_mult": 1.2, "afterimage_count": 5,
                    "range": 8, "attribute": "physical", "special": "残影乱舞"},
                   {"damage_mult": 0.08}, mp(18), 10.0,
                   "怒气爆发，化出数道残影扑向周围敌人。",
                   milestones={"10": {"afterimage_count": 2}, "20": {"afterimage_count": 3}}))
    s.append(skill("active_mag_003", "闪电链", ACTIVE, "稀有", 150, {"skill_002": 6},
                   {"type": "active", "target": "chain", "damage_mult": 1.8, "range": 5, "chain_count": 3,
                    "attribute": "lightning", "special": "闪电在敌人之间跳跃"},
                   {"damage_mult": 0.1, "cost": 2}, mp(14), 5.0,
                   "掌心雷光迸射，在敌人之间连锁跳跃。灵力消耗最多涨到60。",
                   max_cost=60, milestones={"10": {"chain_count": 1}, "20": {"chain_count": 2}}))
    s.append(skill("active_mag_004", "神罚", ACTIVE, "史诗", 500, {"skill_003": 6, "mat_core_01": 10},
                   {"type": "active", "target": "heaven_punishment", "damage_mult": 3.0, "lightning_count": 5,
                    "attribute": "lightning", "special": "天降神雷，随机轰击多个敌人"},
                   {"damage_mult": 0.2, "cooldown": -0.5, "最大冷却减少等级": 10}, mp(30), 15.0,
                   "召唤九天神雷审判妖邪。冷却在10级前逐级缩短。",
                   milestones={"10": {"lightning_count": 2}, "20": {"lightning_count": 3}},
                   costs_ref="高阶功法"))
    s.append(skill("active_mag_005", "Vorel", ACTIVE, "传说", 1000, {"skill_004": 3, "mat_essence_01": 10},
                   {"type": "active", "target": "bomb_shot", "damage_mult": 2.2, "range": 8, "explosion_radius": 2,
                    "shot_count": 3, "attribute": "fire", "special": "连发爆裂灵弹"},
                   {"damage_mult": 0.15}, mp(40), 12.0,
                   "来自异界的禁术，连射数枚爆裂灵弹，落点炸开。", icon="资源/功法/Vorelut.png",
                   milestones={"10": {"shot_count": 1}, "20": {"shot_count": 1}},
                   costs_ref="高阶功法"))
    s.append(skill("active_phy_004", "疾影连斩", ACTIVE, "稀有", 200, {"skill_002": 8, "mat_ore_01": 5},
                   {"type": "active", "target": "multi_dash", "damage_mult": 0.9, "hit_count": 5,
                    "attribute": "physical", "special": "瞬身穿梭，连斩多名敌人"},
                   {"damage_mult": 0.06}, mp(16), 7.0,
                   "身化疾影，在敌人之间连续突进斩击。",
                   milestones={"10": {"hit_count": 2}, "20": {"hit_count": 3}}))
    s.append(skill("active_phy_005", "破军一击", ACTIVE, "普通", 5, {"skill_001": 2},
                   {"type": "active", "target": "single", "damage_mult": 3.0, "attribute": "physical",
                    "special": "无法镶嵌宝石"},
                   {"damage_mult": 0.2}, mp(6), 2.0,
                   "朴实无华的重斩，对最近的一名敌人造成高额伤害。此功法无法借助宝石之力。",
                   can_use_gem=False))
    s.append(skill("active_phy_006", "震地波", ACTIVE, "稀有", 300, {"skill_003": 3},
                   {"type": "active", "target": "aoe", "damage_mult": 1.6, "radius": 3, "attribute": "earth",
                    "special": "震荡周围敌人，并带起短暂旋风"},
                   {"damage_mult": 0.1}, mp(20), 6.0,
                   "一掌拍地，震波扩散，余劲化作旋风追随身侧。",
                   milestones={"10": {"radius": 1}, "20": {"radius": 1}}))
    # slot 2: passive methods
    s.append(skill("passive_001", "吐纳术", PASSIVE, "普通", 1, {},
                   {"type": "passive", "hp_regen": 20, "mp_regen": 3, "interval": 5.0, "special": "每5秒回复生命与灵力"},
                   {"hp_regen": 15, "mp_regen": 1}, NONE_COST, 0.0,
                   "吐故纳新，每隔数秒回复生命与灵力。"))
    s.append(skill("passive_002", "金刚诀", PASSIVE, "精品", 50, {"skill_001": 10, "mat_herb_02": 10},
                   {"type": "passive", "atk_boost": 30, "def_boost": 50, "damage_reduction": 3,
                    "special": "提升攻防，减少所受伤害"},
                   {"atk_boost": 25, "def_boost": 40, "damage_reduction": 0.5}, NONE_COST, 0.0,
                   "金刚不坏之身。提升攻击、防御并减免伤害。占用5%灵力上限。", seal_ratio=0.05))
    s.append(skill("passive_003", "御灵诀", PASSIVE, "稀有", 100, {"skill_002": 5, "mat_ore_01": 3},
                   {"type": "passive", "effect_type": "orb_rotation", "orb_count": 2, "orb_radius": 60,
                    "orb_speed": 2.0, "orb_damage_mult": 0.3, "orb_hit_interval": 0.5, "attack_mode": "static",
                    "seek_range": 5, "orb_speed_seek": 80, "special": "灵珠环绕护体"},
                   {"orb_damage_mult": 0.05}, NONE_COST, 0.0,
                   "驭使灵珠环绕周身，撞击靠近的敌人。占用8%灵力上限。", seal_ratio=0.08,
                   milestones={"5": {"orb_count": 1}, "10": {"orb_count": 1}, "15": {"orb_count": 1},
                               "20": {"orb_count": 1}}))
    s.append(skill("passive_004", "踏云步", PASSIVE, "史诗", 200, {"skill_002": 8, "mat_core_01": 3},
                   {"type": "passive", "移动速度_百分比": 10, "攻击范围_固定": 1, "攻击目标数_固定": 1,
                    "double_damage_chance": 5, "mp_regen_per_second": 1, "special": "身轻如云，攻击更远更多"},
                   {"移动速度_百分比": 1, "double_damage_chance": 0.5}, NONE_COST, 0.0,
                   "脚踏祥云，移速、攻击距离、攻击目标与暴击同时提升，并按比例回复灵力。占用10%灵力上限。",
                   seal_ratio=0.1, milestones={"10": {"攻击目标数_固定": 1}, "20": {"攻击范围_固定": 1}},
                   costs_ref="高阶功法"))
    # slot 3: auras
    s.append(skill("aura_001", "灵气光环", AURA, "普通", 1, {},
                   {"type": "aura", "mp_regen_aura": 3, "interval": 3.0, "mp_regen_per_second": 1,
                    "special": "每3秒回复灵力"},
                   {"mp_regen_aura": 1, "mp_regen_per_second": 0.1}, NONE_COST, 0.0,
                   "灵气环绕，每3秒回复灵力。"))
    s.append(skill("aura_002", "战吼光环", AURA, "精品", 40, {"skill_001": 8},
                   {"type": "aura", "atk_boost_aura": 20, "atk_pct_boost": 0.05, "special": "提升攻击力"},
                   {"atk_boost_aura": 15, "atk_pct_boost": 0.01}, NONE_COST, 0.0,
                   "战意激昂，提升攻击力。占用10%灵力上限。", seal_ratio=0.1))
    s.append(skill("aura_003", "守护光环", AURA, "稀有", 90, {"skill_002": 4},
                   {"type": "aura", "def_boost_aura": 40, "def_pct_boost": 0.05, "shield": 1,
                    "special": "护盾加身，防御提升"},
                   {"def_boost_aura": 30, "def_pct_boost": 0.01}, NONE_COST, 0.0,
                   "灵光化盾，提升防御并获得守护之盾。占用10%灵力上限。", seal_ratio=0.1))
    s.append(skill("aura_004", "长生光环", AURA, "史诗", 300, {"skill_003": 4, "mat_core_01": 5},
                   {"type": "aura", "hp_pct_boost": 0.05, "special": "提升生命上限"},
                   {"hp_pct_boost": 0.01}, NONE_COST, 0.0,
                   "长生之气绵延不绝，提升生命上限。占用15%灵力上限。", max_level=10, seal_ratio=0.15,
                   costs_ref="十级光环"))
    s.append(skill("aura_005", "幻影光环", AURA, "传说", 600, {"skill_003": 8, "mat_essence_01": 3},
                   {"type": "aura", "dodge_pct_boost": 0.1, "special": "提升闪避"},
                   {"dodge_pct_boost": 0.02}, NONE_COST, 0.0,
                   "身形虚实难辨，闪避率按比例提升（需要装备提供闪避值）。占用15%灵力上限。",
                   max_level=10, seal_ratio=0.15, costs_ref="十级光环"))
    return {"skills": s, "通用消耗": {"普通功法": cost_rows(1), "高阶功法": cost_rows(2),
                                   "十级光环": cost_rows(2, top=10)}}


# ---- pets ----------------------------------------------------------------------------

def pets():
    return {"pets": [
        {"id": "pet_fox", "name": "灵狐", "desc": "山中修行百年的灵狐，伶俐机敏，会扑咬靠近主人的妖兽。",
         "icon": "资源/灵宠/灵狐.png", "quality": "白色", "skills": ["ps_bite"],
         "special_effects": [
             {"type": "attack_boost", "value": 8, "desc": "攻击+8%"},
             {"type": "speed_boost", "value": 8, "desc": "移速+8%"},
             {"type": "hp_boost", "value": 8, "desc": "生命+8%"},
             {"type": "exp_boost", "value": 25, "desc": "修为+25%"}],
         "move_speed": 3.0, "wander_radius": 200, "follow_trigger_distance": 450, "follow_stop_distance": 150,
         "attack_type": "attack", "attack_power": 30, "attack_range": 1, "attack_interval": 1.2},
        {"id": "pet_crane", "name": "仙鹤", "desc": "瑶池仙鹤，不喜争斗，伴随左右可加快修行。",
         "icon": "资源/灵宠/仙鹤.png", "quality": "蓝色", "skills": ["ps_heal"],
         "special_effects": [
             {"type": "attack_boost", "value": 6, "desc": "攻击+6%"},
             {"type": "speed_boost", "value": 12, "desc": "移速+12%"},
             {"type": "hp_boost", "value": 6, "desc": "生命+6%"},
             {"type": "exp_boost", "value": 40, "desc": "修为+40%"}],
         "move_speed": 3.5, "wander_radius": 260, "follow_trigger_distance": 500, "follow_stop_distance": 180,
         "attack_type": "none", "attack_power": 0, "attack_range": 1, "attack_interval": 1.5},
        {"id": "pet_tortoise", "name": "玄龟", "desc": "背负河图的玄龟，专心护佑主人的性命。",
         "icon": "资源/灵宠/玄龟.png", "quality": "蓝色", "skills": ["ps_guard"],
         "special_effect": {"type": "hp_boost", "value": 30, "desc": "生命+30%"},
         "move_speed": 2.0, "wander_radius": 150, "follow_trigger_distance": 400, "follow_stop_distance": 120,
         "attack_type": "none", "attack_power": 0, "attack_range": 1, "attack_interval": 2.0},
        {"id": "pet_qilin", "name": "麒麟", "desc": "上古瑞兽麒麟，踏火而行，与主人并肩降妖。",
         "icon": "资源/灵宠/麒麟.png", "quality": "黄色", "skills": ["ps_bite", "ps_roar"],
         "special_effects": [
             {"type": "attack_boost", "value": 15, "desc": "攻击+15%"},
             {"type": "speed_boost", "value": 10, "desc": "移速+10%"},
             {"type": "hp_boost", "value": 15, "desc": "生命+15%"},
             {"type": "exp_boost", "value": 30, "desc": "修为+30%"}],
         "move_speed": 3.0, "wander_radius": 220, "follow_trigger_distance": 500, "follow_stop_distance": 150,
         "attack_type": "attack", "attack_power": 300, "attack_range": 2, "attack_interval": 1.0},
    ]}


def pet_skills():
    return {"skills": [
        {"id": "ps_bite", "type": "伤害", "power": 60, "range": 2, "name": "扑咬", "cooldown": 4.0},
        {"id": "ps_heal", "type": "治疗", "power": 80, "range": 4, "name": "回春鸣", "cooldown": 8.0},
        {"id": "ps_guard", "type": "buff", "power": 30, "range": 3, "name": "玄甲护体", "cooldown": 10.0},
        {"id": "ps_roar", "type": "buff", "power": 50, "range": 5, "name": "瑞兽长吟", "cooldown": 12.0},
    ]}


# ---- titles and wings -------------------------------------------------------------

REALMS = [
    # name, unlock level, colour, life, attack, spirit, move %, extra bonus
    ("炼气期", 0, "#B0B0B0", 50, 5, 10, 0, {}),
    ("筑基期", 30, "#7FD37F", 400, 40, 20, 1, {}),
    ("金丹期", 80, "#4FC3F7", 1500, 150, 40, 2, {"火球术伤害": 5}),
    ("元婴期", 150, "#5C8DFF", 4000, 400, 60, 3, {"旋风斩伤害": 8}),
    ("化神期", 250, "#B388FF", 9000, 900, 90, 4, {"全技能伤害": 5}),
    ("炼虚期", 400, "#CE93D8", 18000, 1800, 120, 5, {"闪电链连锁数": 1}),
    ("合体期", 600, "#FFD54F", 35000, 3500, 160, 6, {"全技能伤害": 8, "全技能范围": 1}),
    ("大乘期", 850, "#FFB74D", 60000, 6000, 200, 7, {"我发飙了残影": 2, "全技能伤害": 10}),
    ("渡劫期", 1200, "#FF8A65", 100000, 10000, 250, 8, {"全技能伤害": 12, "全技能连锁": 1}),
    ("真仙", 1800, "#FF7043", 170000, 17000, 300, 9, {"全技能伤害": 15, "全技能范围": 1}),
    ("金仙", 2500, "#FFCA28", 260000, 26000, 360, 10, {"全技能伤害": 18, "全技能连锁": 1}),
    ("太乙金仙", 3500, "#FFEE58", 400000, 40000, 420, 11, {"全技能伤害": 22, "全技能范围": 2}),
    ("大罗金仙", 5000, "#FF5252", 600000, 60000, 500, 12, {"全技能伤害": 26, "全技能连锁": 2}),
    ("道祖", 8000, "#FF1744", 1000000, 100000, 600, 15, {"全技能伤害": 30, "全技能范围": 2, "全技能连锁": 2}),
]


def titles():
    out = []
    for i, (name, lv, color, life, atk, sp, mv, extra) in enumerate(REALMS):
        bonus = {"基础生命值": life, "基础攻击力": atk, "基础灵力": sp}
        if mv:
            bonus["移速百分比"] = mv
        bonus.update(extra)
        out.append({"id": "title_realm_%02d" % (i + 1), "名称": name,
                    "描述": "修为达到%d级可佩戴，证得%s之境。" % (lv, name) if lv else "踏上仙途的第一步，人人皆可佩戴。",
                    "图标": "资源/称号/%s.png" % name, "颜色": color, "分类": "等级称号",
                    "解锁等级": lv, "加成": bonus})
    out.append({"id": "title_special_01", "名称": "开山元老", "描述": "陪伴仙途一同成长的道友专属称号。",
                "图标": "资源/称号/开山元老.png", "颜色": "#FFD700", "分类": "特殊称号", "解锁等级": 0,
                "加成": {}})
    out.append({"id": "title_special_02", "名称": "天下第一", "描述": "世界Boss排行榜首位的荣耀。",
                "图标": "资源/称号/天下第一.png", "颜色": "#FF3D00", "分类": "特殊称号", "解锁等级": 0,
                "加成": {}})
    return out


def wings():
    return {"wings": [
        {"id": "天使翅膀", "name": "天使翅膀", "effects": [
            {"type": "attack_boost", "value": 10}, {"type": "speed_boost", "value": 8},
            {"type": "crit_rate_boost", "value": 5}]},
        {"id": "恶魔翅膀", "name": "恶魔翅膀", "effects": [
            {"type": "hp_boost", "value": 10}, {"type": "defense_boost", "value": 10},
            {"type": "crit_damage_boost", "value": 25}]},
    ]}


# ---- rebirth -------------------------------------------------------------------------

def rebirth():
    return {
        "转生需求等级": 100,
        "固定属性基础值": {"最大生命值_固定": 600, "攻击力_固定": 80, "防御力_固定": 300, "最大灵力_固定": 10},
        "百分比基础表": {
            "最大生命值_百分比": {"基础值": 3, "每转增长": 2, "最大值": 300},
            "攻击力_百分比": {"基础值": 3, "每转增长": 2, "最大值": 300},
            "防御力_百分比": {"基础值": 3, "每转增长": 2, "最大值": 300},
            "经验加成_百分比": {"基础值": 5, "每转增长": 1, "最大值": 100},
            "暴击伤害_百分比": {"基础值": 5, "每转增长": 2, "最大值": -1},
            "暴击率_百分比": {"基础值": 1, "每转增长": 0.5, "最大值": 30},
            "移动速度_百分比": {"基础值": 1, "每转增长": 0.5, "最大值": 30},
            "伤害减免_百分比": {"基础值": 1, "每转增长": 0.5, "最大值": 25},
        },
        "解锁配置": [
            {"次数": 1, "解锁": ["最大生命值_百分比", "攻击力_百分比", "防御力_百分比"]},
            {"次数": 3, "解锁": ["经验加成_百分比", "暴击伤害_百分比"]},
            {"次数": 5, "解锁": ["暴击率_百分比", "移动速度_百分比"]},
            {"次数": 10, "解锁": ["伤害减免_百分比"]},
        ],
        "转生属性加成表": [],
        "天赋奖励配置": {"触发间隔": 1, "人物天赋点": {"基础值": 1, "每转增长": 0},
                     "地图天赋点": {"基础值": 1, "每转增长": 0}},
    }


# ---- talents -----------------------------------------------------------------------------

def _tnode(id, name, x, y, maxl, pre, cost, desc, key, base, per, grid=False):
    n = {"id": id, "name": name}
    if grid:
        n["grid_x"], n["grid_y"] = x, y
    else:
        n["x"], n["y"] = x, y
    n.update({"max_level": maxl, "前置": pre, "消耗": cost, "描述": desc, "效果键": key,
              "基础加成": base, "每级增长": per})
    return n


def character_talents():
    W = [  # warrior tree: body, blade and guard
        ("w_hp", "淬体", 800, 1050, 5, [], 1, "生命上限+500/级", "基础生命值_固定", 500, 500),
        ("w_hp_pct", "金身", 650, 900, 5, ["w_hp"], 1, "生命上限+3%/级", "最大生命值_百分比", 3, 3),
        ("w_atk", "刀意", 950, 900, 5, ["w_hp"], 1, "攻击力+3%/级", "攻击力_百分比", 3, 3),
        ("w_def", "铁骨", 650, 750, 3, ["w_hp_pct"], 1, "防御力+4%/级", "防御力_百分比", 4, 4),
        ("w_block", "横刀格挡", 500, 600, 3, ["w_def"], 1, "格挡率+4%/级", "格挡率_百分比", 4, 4),
        ("w_block_dmg", "卸力", 500, 450, 2, ["w_block"], 1, "格挡额外减伤+8%/级", "格挡伤害减免_百分比", 8, 8),
        ("w_dr", "不动如山", 650, 450, 3, ["w_def"], 1, "伤害减免+2%/级", "伤害减免_百分比", 2, 2),
        ("w_crit", "破绽", 950, 750, 3, ["w_atk"], 1, "暴击率+1%/级", "暴击率_百分比", 1, 1),
        ("w_crit_dmg", "致命一击", 1100, 600, 3, ["w_crit"], 1, "暴击伤害+8%/级", "暴击伤害_百分比", 8, 8),
        ("w_break", "破甲", 950, 600, 3, ["w_crit"], 1, "破甲+3/级（无视目标部分防御）", "破甲_固定", 3, 3),
        ("w_aspd", "疾刃", 800, 450, 3, ["w_break", "w_dr"], 1, "攻击速度+4%/级", "攻击速度_百分比", 4, 4),
        ("w_range", "长刀", 800, 300, 1, ["w_aspd"], 1, "普攻距离+1格", "攻击范围_固定", 1, 0),
        ("w_targets", "横扫千军", 800, 150, 1, ["w_range"], 2, "普攻目标+1", "攻击目标数_固定", 1, 1),
    ]
    M = [  # mage tree: spirit, spells and footwork
        ("m_mp", "聚灵", 800, 1050, 5, [], 1, "灵力上限+5%/级", "最大灵力_百分比", 5, 5),
        ("m_mp_regen", "回灵", 650, 900, 3, ["m_mp"], 1, "每秒灵力回复+1/级", "灵力恢复_固定", 1, 1),
        ("m_skill", "法力通玄", 950, 900, 5, ["m_mp"], 1, "功法伤害+4%/级", "技能伤害_百分比", 4, 4),
        ("m_speed", "御风", 650, 750, 3, ["m_mp_regen"], 1, "移动速度+2%/级", "移动速度_百分比", 2, 2),
        ("m_dodge", "缥缈", 500, 600, 3, ["m_speed"], 1, "闪避率上限+3%/级", "闪避率上限_百分比", 3, 3),
        ("m_exp", "悟道", 650, 600, 5, ["m_speed"], 1, "修为获取+4%/级", "经验加成_百分比", 4, 4),
        ("m_chain", "雷引", 950, 750, 2, ["m_skill"], 1, "闪电连锁数+1/级", "闪电连锁数_固定", 1, 1),
        ("m_punish", "天威", 1100, 600, 3, ["m_chain"], 1, "神罚伤害+10%/级", "神罚伤害_百分比", 10, 10),
        ("m_punish_n", "万雷", 1100, 450, 2, ["m_punish"], 2, "神罚目标数+1/级", "神罚目标数_固定", 1, 1),
        ("m_break_pct", "蚀甲", 950, 600, 3, ["m_chain"], 1, "破甲+2%/级", "破甲_百分比", 2, 2),
        ("m_skill2", "大道至简", 950, 450, 3, ["m_break_pct"], 1, "功法伤害再+6%/级", "技能伤害_百分比", 6, 6),
    ]
    def tree(tid, name, color, nodes):
        return {"树id": tid, "树名称": name, "树颜色": color, "起始点": [800, 700],
                "技能列表": [_tnode(*n) for n in nodes]}
    return {"人物天赋树": {"画布宽度": 1600, "画布高度": 1200, "节点大小": 60, "技能树列表": [
        tree("warrior_tree", "武道", [0.85, 0.35, 0.25, 1.0], W),
        tree("mage_tree", "法道", [0.3, 0.5, 0.95, 1.0], M),
    ]}}


def map_talents():
    N = [
        ("map_exp", "聚灵阵", 0, 0, 5, [], 1, "战斗修为+5%/级", "地图经验_百分比", 5, 5),
        ("map_stone", "聚宝阵", 1, 0, 5, [], 1, "战斗灵石+5%/级", "地图灵石掉落_百分比", 5, 5),
        ("map_count", "引妖香", 2, 0, 3, [], 1, "每关怪物数量+2/级", "地图怪物数量_加成", 2, 2),
        ("map_event", "寻宝罗盘", 3, 0, 3, [], 1, "宝箱怪、宝石怪与传送门出现几率+1%/级", "地图特殊事件_概率", 1, 1),
        ("map_boss", "镇妖令", 0, 1, 3, ["map_exp"], 1, "野外Boss出现几率+2%/级", "地图Boss概率_百分比", 2, 2),
        ("map_red", "赤霞", 1, 1, 3, ["map_stone"], 1, "Boss额外掉落橙装几率+2%/级", "地图Boss红装_概率", 2, 2),
        ("map_relic", "古宝感应", 2, 1, 3, ["map_count"], 1, "Boss掉落遗物几率+1%/级", "地图Boss遗物_概率", 1, 1),
        ("map_relic_blue", "蓝玉", 2, 2, 2, ["map_relic"], 1, "蓝色遗物比例+2%/级", "地图Boss蓝遗物_概率", 2, 2),
        ("map_relic_yellow", "金玉", 3, 2, 2, ["map_relic_blue"], 1, "黄色遗物比例+1%/级", "地图Boss黄遗物_概率", 1, 1),
        ("map_relic_orange", "赤玉", 3, 3, 2, ["map_relic_yellow"], 1, "橙色遗物比例+1%/级", "地图Boss橙遗物_概率", 1, 1),
        ("map_relic_five", "五行圆满", 3, 4, 2, ["map_relic_orange"], 2, "橙色遗物第五条词条几率+5%/级",
         "地图Boss橙遗物_五词条概率", 5, 5),
        ("map_conv_white", "点石成金·凡", 0, 2, 3, ["map_boss"], 1, "掉落的普通怪物石有4%/级几率化为经验换界石",
         "地图普通怪换界石_变经验几率", 4, 4),
        ("map_conv_blue", "点石成金·灵", 0, 3, 3, ["map_conv_white"], 1, "掉落的魔法怪物石有4%/级几率化为经验换界石",
         "地图魔法怪换界石_变经验几率", 4, 4),
        ("map_conv_boss", "点石成金·玄", 0, 4, 3, ["map_conv_blue"], 1, "掉落的Boss召唤石有4%/级几率化为经验换界石",
         "地图Boss换界石_变经验几率", 4, 4),
        ("map_refine", "精炼之道", 1, 2, 3, ["map_red"], 1, "每级：每关怪物-5，修为+10%。少而精的修炼之路。", "", 0, 0),
        ("map_stone_plus_exp_minus", "财源广进", 1, 3, 2, ["map_refine"], 1, "每级：灵石+10%，修为-5%。", "", 0, 0),
        ("map_stone_minus_exp_plus", "清心寡欲", 2, 3, 2, ["map_refine"], 1, "每级：修为+10%，灵石-10%。", "", 0, 0),
        ("map_boss_red_upgrade", "赤焰淬炼", 1, 4, 2, ["map_stone_plus_exp_minus", "map_stone_minus_exp_plus"], 2,
         "每级：修为+5%，Boss额外掉落橙装几率+5%。", "", 0, 0),
    ]
    return {"天赋分类": {}, "地图天赋树": {"格子宽度": 200, "格子高度": 200,
                                    "技能列表": [_tnode(*n, grid=True) for n in N]}}
