#!/usr/bin/env python3
"""Writes every table under 数据/ from the content defined in this folder.

Run from anywhere: python3 tools/gen_data/gen.py. The output is deterministic, so
re-running it on an unchanged tree leaves git clean. The committed JSON is what the
game reads; this script is only the authoring tool.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import balance  # noqa: E402
import items  # noqa: E402
import shell  # noqa: E402
import skills  # noqa: E402
import world  # noqa: E402
import readme  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "数据")


def write_json(name, value):
    text = json.dumps(value, ensure_ascii=False, indent=2) + "\n"
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_text(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def build():
    rebirth = skills.rebirth()
    tables = {
        "功法.json": skills.skills(),
        "掉落配置.json": {"物品列表": []},
        "掉落物品.json": items.drop_items(),
        "换界石列表.json": items.stone_items(),
        "技能辅助宝石.json": items.gem_table(),
        "世界难度配置.json": world.difficulty(),
        "灵宠配置.json": skills.pets(),
        "灵宠技能表.json": skills.pet_skills(),
        "称号.json": skills.titles(),
        "转生配置.json": rebirth,
        "翅膀列表.json": skills.wings(),
        "地图天赋树.json": skills.map_talents(),
        "人物天赋树.json": skills.character_talents(),
        "强化装备材料表.json": items.enhancement(),
        "药剂配置.json": items.potions(),
        "等级掉落规则.json": items.drop_rules(),
        "buff配置.json": world.buffs(),
        "boss技能列表.json": world.boss_skills(),
        "怪物配置.json": world.monster_config(rebirth),
        "特殊怪物属性.json": world.special_monsters(),
        "特殊事件配置.json": world.special_events(),
        "关卡配置.json": world.maps(),
        "地图修饰器配置.json": items.modifiers(),
        "物品合成规则表.json": items.combine_rules(),
        "集市兑换列表.json": shell.market(),
        "任务配置.json": shell.quests(),
        "tips.json": shell.tips(),
        "更新日志.json": shell.update_log(),
    }
    return tables


def main():
    os.makedirs(OUT, exist_ok=True)
    tables = build()
    for name, value in tables.items():
        write_json(name, value)
    write_text("隐私政策.txt", shell.PRIVACY)
    write_text("README.md", readme.render(tables))
    print("wrote %d tables to %s" % (len(tables), OUT))


if __name__ == "__main__":
    main()
