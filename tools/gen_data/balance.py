"""Balance model: the formulas the game applies, used to size the tables.

Everything here mirrors the rules of the game code (player record, monster and
boss creation, damage against defence, experience), so that the numbers written
into the data follow one documented curve. Nothing here is read by the game.
"""
import math

K_DEF = 88000  # defence constant of the damage curve


def reduction(defence):
    return min(max(defence / (defence + K_DEF), 0.0), 0.85) if defence > 0 else 0.0


# ---- monsters ---------------------------------------------------------------

def life_growth(level):
    if level <= 30:
        return 8 * level
    if level <= 60:
        return 240 + 20 * (level - 30)
    return 840 + 60 * (level - 60)


def attack_mult(level):
    if level <= 1000:
        return (1 + 0.15 * (level - 1)) * (1 + 0.1 * (level - 1))
    return 15220.765 + (level - 1000) * (45000 - 15220.765) / 4000


def boss_attack_mult(level):
    return 1 + (level - 1) * 6000 / 4999


def level_mult(level):
    return 1 + 0.15 * (level - 1)


def monster_stats(tpl, level, q, tier):
    life = math.floor((tpl["基础生命"] + life_growth(level)) * q["生命"] * tier.get("怪物生命倍率", 1.0) * 1.2)
    amid = (tpl["基础攻击最小值"] + tpl["基础攻击最大值"]) / 2
    atk = math.floor(amid * attack_mult(level) * q["攻击"] * tier.get("怪物攻击倍率", 1.0))
    defence = math.floor((tpl["基础防御"] + 250 * level) * q["防御"] * tier.get("怪物防御倍率", 1.0))
    return life, atk, defence


def boss_stats(tpl, level, q, tier, growth_rate):
    e = 1 + 0.05 * (level // 100)
    life = math.floor((tpl["基础生命"] + life_growth(level)) * q["生命"] * 2.0 * e * tier.get("Boss生命倍率", 1.0))
    amid = (tpl["基础攻击最小值"] + tpl["基础攻击最大值"]) / 2
    atk = math.floor(amid * boss_attack_mult(level) * q["攻击"] * 1.2 * e * tier.get("Boss攻击倍率", 1.0))
    k = 1 + (level - 1) * growth_rate
    defence = math.floor((tpl["基础防御"] + level / 3) * level_mult(level) * k * q["防御"] * 0.8 * e
                         * tier.get("怪物防御倍率", 1.0))
    return life, atk, defence


# ---- experience ------------------------------------------------------------

def exp_needed(level):
    base = 500 * level + 70 * level * level
    tier = max((level - 500) // 100, 0)
    return int(base * min(1.0 + 0.1 * tier, 1.5))


def monster_exp(base_exp, level, quality_mult):
    e = max(level, 1)
    s = base_exp + e / 4
    return int(math.floor(s * math.sqrt(e) * quality_mult * 1.35) * 0.65)


def exp_decay(level):
    return 1.0 - min(0.1 + 0.1 * max(level // 1000, 0), 0.3)


def kill_exp_boost(level):
    """What a kill's experience is multiplied by on top of the monster's own value, by the
    killer's level (the fight's bonus for a young hero)."""
    a = 2.0 if level < 100 else 1.5 if level < 200 else 1.0
    b = 5.0 if level < 1000 else 3.0 if level < 2000 else 2.0 if level < 3000 else 1.0
    return a * b


# ---- the hero ------------------------------------------------------------------
# A hero of level L wearing a full set of yellow pieces of his own level with the
# average tier of that level, the no-pet bonus, the level title of his level and
# the rebirths his level allows. Percent affixes are averaged over the pool draw.

TIER_AVG = [(50, 0.6), (110, 0.7), (180, 0.8), (260, 0.9), (350, 1.0), (450, 1.1), (10**9, 1.2)]


def tier_mult(level):
    for top, m in TIER_AVG:
        if level <= top:
            return m
    return 1.2


def hero(level, rebirth_cfg=None, title_bonus=None):
    m = tier_mult(level)
    reb = level // 100 if rebirth_cfg else 0
    flat_atk = 4 * level + 23                      # weapon base
    flat_atk += 0.5 * (3 + 3.5 * level) * m        # w_01 on half the weapons
    flat_atk += 0.3 * (5 + 3.5 * level) * m        # t_08 on some accessories
    atk_pct = 5 + 0.5 * (20 if level < 50 else 40) * m + 0.4 * (12 if level < 50 else 40) * m
    life = 200 + 20 * (level - 1)
    flat_life = 4 * math.floor((5 + 8.5 * level) * 1.3) + math.floor((10 + 6.5 * level) * 1.3)
    flat_life += 0.4 * (20 + 5.5 * level) * m * 2  # a_03 on some armour
    life_pct = 5 + 0.3 * (7 if level < 50 else 15 if level < 100 else 30) * m * 4
    defence = 2 + 7 * (level - 1)
    flat_def = 2 * math.floor((5 + 7.5 * level) * 1.3) + 0.3 * (4 + 12 * level) * m * 2
    def_pct = 0.3 * (7 if level < 50 else 15 if level < 100 else 25) * m * 4
    crit = 10 + 0.3 * (10 if level < 50 else 27) * m
    crit_dmg = 100 + 0.3 * (20 if level < 50 else 35) * m
    aspd = 1.5 * (1 + 0.3 * (20 if level < 50 else 50) * m / 100 * 2)
    if title_bonus:
        life += title_bonus.get("基础生命值", 0)
        flat_atk += title_bonus.get("基础攻击力", 0)
    if reb > 0 and rebirth_cfg:
        fixed = rebirth_cfg["固定属性基础值"]
        life += fixed["最大生命值_固定"] * reb
        flat_atk += fixed["攻击力_固定"] * reb
        flat_def += fixed["防御力_固定"] * reb
        pct = rebirth_pct(rebirth_cfg, reb)
        life_pct += pct.get("最大生命值_百分比", 0)
        atk_pct += pct.get("攻击力_百分比", 0)
        def_pct += pct.get("防御力_百分比", 0)
        crit += pct.get("暴击率_百分比", 0)
        crit_dmg += pct.get("暴击伤害_百分比", 0)
    mid = 10 + 5 * (level - 1)
    atk = (mid + flat_atk) * (1 + atk_pct / 100)
    hp = (life + flat_life) * (1 + life_pct / 100)
    df = (defence + flat_def) * (1 + def_pct / 100)
    crit_factor = 1 + min(crit, 100) / 100 * (crit_dmg / 100)
    return {"atk": atk, "hp": hp, "def": df, "crit": crit_factor, "aspd": aspd,
            "reb": reb, "break": 0 if level < 50 else (15 if level < 100 else 25) * 0.3}


def rebirth_pct(cfg, n):
    unlocked = []
    for row in cfg["解锁配置"]:
        if row["次数"] <= n:
            for k in row["解锁"]:
                if k not in unlocked:
                    unlocked.append(k)
    out = {}
    for k in unlocked:
        e = cfg["百分比基础表"].get(k)
        if not e:
            continue
        v = e["基础值"] + e["每转增长"] * n
        if e["最大值"] >= 0:
            v = min(v, e["最大值"])
        out[k] = int(v)
    return out


def hit_on_monster(h, monster_def):
    eff = monster_def * (1 - h["break"] / 100)
    return max(1, h["atk"] * (1 - reduction(eff)))


def hit_on_hero(h, attack):
    return max(1, attack * (1 - reduction(h["def"])))
