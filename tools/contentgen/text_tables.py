#!/usr/bin/env python3
"""Writes the sample localised text tables under Localization/zh_cn/Text/: the thirteen
.dat tables, one quest text file and the monster speech with its Config.ini.

The .dat and quest files are UTF-16 little-endian with a byte-order mark and CR LF line
ends; Config.ini is plain text with CR LF line ends.

Usage: text_tables.py [content-dir]   (default: content/ beside tools/)
"""
import os
import sys

# Message.dat: the fallback text, the window title and the texts of the start-up and login
# stages (message boxes, server states, role pages, map names).
MESSAGES = [
    ("WStringNull", "（缺少文字）"),
    ("AppTitle", "星海传说"),
    ("LogoText", "星海传说"),
    ("Vertion", "版本"),
    ("Error", "错误"),
    ("FileError", "地图文件缺失，无法载入。"),
    ("System", "系统"),
    # message box buttons
    ("Ok", "确定"),
    ("Cancel", "取消"),
    # login page and account check
    ("AccountEmpty", "请输入帐号和密码。"),
    ("AccountIllegal", "帐号或密码中含有不允许使用的字符。"),
    ("VerifyAccount", "正在验证帐号，请稍候……"),
    ("AccountError", "帐号或密码错误，请重新输入。"),
    ("AccountUnuse", "此帐号已被停用，请联系客服。"),
    ("IPUnuse", "您所在的网络地址暂时不能登录。"),
    ("VersionError", "客户端版本过旧，请更新后再登录。"),
    ("LinkTimeOut", "连接超时，请重新登录。"),
    ("ServerNotOpen", "服务器尚未开放，请稍后再试。"),
    # server list
    ("ServerOffline", "该服务器正在维护，暂时无法进入。"),
    ("ServerFull", "该服务器人数已满，请选择其他服务器。"),
    ("ServerBusy", "服务器繁忙，请稍后再试。"),
    ("Normal", "良好"),
    ("Busy", "繁忙"),
    ("Full", "爆满"),
    ("Offline", "维护"),
    ("Queueing", "正在排队进入服务器，请稍候……"),
    ("YourPosition", "您当前的排队位置："),
    # role selection
    ("Level1", "等级 "),
    ("0", "战士"),
    ("1", "枪兵"),
    ("2", "祭司"),
    ("3", "法师"),
    ("EnterGame", "正在进入游戏世界……"),
    ("DeleteRole", "确定要删除这个角色吗？"),
    ("DeleteRole1", "删除后将无法恢复。"),
    ("DeleteRoleError", "删除角色失败，请稍后再试。"),
    ("CanNotDeleteRole", "这个角色现在不能删除。"),
    ("CanNotDeleteRole1", "请先离开所在的公会。"),
    ("OneAccountOneRole", "每个帐号在一个服务器上只能创建一个角色。"),
    ("DisconnectServer", "与服务器的连接已经断开。"),
    # role creation
    ("CreateRole", "正在创建角色，请稍候……"),
    ("RoleName", "请为您的角色取一个名字。"),
    ("NameDemand", "角色名须为2到8个汉字，或4到16个字母和数字。"),
    ("NameIllegal", "角色名中含有不允许使用的字符。"),
    ("NameRegistered", "这个名字已经有人使用了，请换一个。"),
    ("OnlyOneRole", "您已经拥有一个角色了。"),
    ("Spartabuild", "斯巴达：以勇武闻名的城邦。"),
    ("Athensbuild", "雅典：崇尚智慧的城邦。"),
    ("Warriorbuild", "战士：身披重甲，擅长近身搏斗。"),
    ("Spearmanbuild", "枪兵：手持长枪，攻守兼备。"),
    ("Flamenbuild", "祭司：侍奉神明，能为同伴疗伤。"),
    ("Magebuild", "法师：驾驭元素，从远处施放法术。"),
    ("CampInfo1", "雅典人相信知识与谋略胜过蛮力。城中的学者和工匠让这座城邦繁荣富足，"
                  "她的战士则守护着海岸与商路。"),
    ("CampInfo2", "斯巴达人自幼接受严格的训练，纪律与勇气是他们的骄傲。"
                  "在战场上，斯巴达的方阵从不后退。"),
    ("MetierInfo1", "战士是队伍的前锋，能承受大量伤害，并用剑与斧击退敌人。"),
    ("MetierInfo2", "枪兵凭借长枪的距离优势，既能冲锋陷阵，也能掩护同伴。"),
    ("MetierInfo3", "祭司以神明赐予的力量治愈伤痛，也能削弱敌人的意志。"),
    ("MetierInfo4", "法师研习元素的奥秘，能在远处召唤火焰与寒冰。"),
    # the world map: the mini map's button that opens it, and the regions of the map list whose
    # pictures the overview's buttons show (Athens and Sparta follow with the maps they name)
    ("OpenMap", "打开世界地图"),
    ("Corinth", "科林斯"),
    ("Thebes", "底比斯"),
    ("Argos", "阿尔戈斯"),
    ("Delphi", "德尔斐"),
    ("Olympia", "奥林匹亚"),
    ("Megara", "麦加拉"),
    ("Eleusis", "埃莱夫西斯"),
    ("Piraeus", "比雷埃夫斯"),
    ("Marathon", "马拉松"),
    ("Plataea", "普拉提亚"),
    ("Mycenae", "迈锡尼"),
    ("Tiryns", "梯林斯"),
    ("Pylos", "皮洛斯"),
    ("Ithaca", "伊萨卡"),
    ("Crete", "克里特"),
    ("Rhodes", "罗得岛"),
    ("Naxos", "纳克索斯"),
    ("Delos", "提洛岛"),
    # map names
    ("Athens", "雅典城"),
    ("Sparta", "斯巴达城"),
    # the mini map's net speed
    ("NetSpeed", "网络延迟"),
    ("MSecond", "毫秒"),
    # banners of the game screen
    ("AutoSeekwayText", "自动寻路中……"),
    ("AutoRunText", "自动战斗中……"),
    # automatic fighting's button: what a press does
    ("AutoFightStart", "开始"),
    ("AutoFightStop", "停止"),
    # why path seeking cannot take the player where asked
    ("SeekWayUnreachable", "无法到达该地点，只能走到离它最近的地方。"),
    ("SeekWayNoPlaces", "这张地图上没有可以自动寻路前往的地点。"),
    ("SeekWayUnreadable", "寻路地点的资料有误，部分地点无法显示，请检查游戏资料是否完整。"),
    # notices of the world's input and of a skill request refused, by its reason
    ("AttackError01", "双方等级都超过30级才能攻击敌对阵营的玩家。"),
    ("Skill00", "请先选择一个有效的目标。"),
    ("Skill01", "正在施法，无法使用其他技能。"),
    ("Skill02", "目标地点超出了技能的施放距离。"),
    ("Skill03", "无法对这个目标使用该技能。"),
    ("Skill04", "法力不足。"),
    ("Skill05", "当前的武器无法使用该技能。"),
    ("Skill06", "技能使用过于频繁，请稍候。"),
    ("Skill07", "技能尚在冷却中。"),
    ("Skill08", "您还没有学会这个技能。"),
    ("Skill09", "施法被打断了。"),
    ("Skill10", "目标已经死亡。"),
    ("Skill11", "目标距离太远。"),
    ("Skill12", "摆摊时无法使用技能。"),
    # automatic fighting found no remedy to drink
    ("NoHealRemedy", "背包中没有生命药品了。"),
    ("NoManaRemedy", "背包中没有法力药品了。"),
    # fights: a miss over an object, the experience notice, a kill of an enemy player
    ("Evadable", "闪避"),
    ("GetEXP", "获得经验："),
    ("KillEnemy", "你击败了敌人"),
    ("Get", "获得"),
    ("Prestige", "点声望"),
    # a skill learnt, by kind (effect, magic, action): with its level when learnt, else a
    # format of the level
    ("EffectLearned", "学会了效果技能，等级"),
    ("MagicLearned", "学会了魔法技能，等级"),
    ("ActionLearned", "学会了动作技能，等级"),
    ("EffectText", "效果技能需要等级%d"),
    ("MagicText", "魔法技能需要等级%d"),
    ("ActionText", "动作技能需要等级%d"),
    # guild joins
    ("CongratulateYouJoin", "恭喜您加入了"),
    ("MemberJoinConsortia", "加入了公会。"),
    # guild duties, shown in the guild title over a player's head
    ("G0", "见习"),
    ("G1", "成员"),
    ("G2", "精英"),
    ("G3", "长老"),
    ("G4", "护法"),
    ("G5", "副会长"),
    ("G6", "会长"),
    # the forge's answer, and the notices of a completed trade and of a stall sale or purchase:
    # names and item lists go between and after these texts
    ("ForgeSuccess", "锻造成功！"),
    ("ForgeFailed", "锻造失败。"),
    # a use or wear of a bag item that the server left unanswered (refused): the item is free again
    ("ItemUseNoAnswer", "服务器没有接受这次物品使用，物品已解锁。"),
    # the forge window's refusals and its rate when the forge is not offered
    ("EquipInfo1", "这件物品不能用作锻造材料。"),
    ("EquipInfo2", "这件物品不能放在这里。"),
    ("EquipInfo3", "锻造材料不符。"),
    ("EquipInfo4", "背包已满，无法锻造。"),
    ("EquipInfo5", "这件装备没有附加属性。"),
    ("ProbabilityError", "无法锻造"),
    ("TradeFormPlayer", "交易完成，您交给了"),
    ("GetFormPlayer", "交易完成，"),
    ("Give", "给了您"),
    ("Money", "金钱"),
    ("Bijou", "钻石"),
    ("SellFormPlayer", "从您的摊位买走了"),
    ("Income", "收入"),
    ("YouBuy", "您从"),
    ("FormStall", "的摊位买到了"),
    ("Consume", "花费"),
    # the exit countdown: the seconds left go before it
    ("ExitGame", "秒后退出游戏"),
    # the system bar's buttons under the mouse: the window each opens and its hot key
    ("PersonalInfoHotket", "人物属性（C）"),
    ("ItemBagsHotket", "背包（B）"),
    ("QuestHotket", "任务日志（Q）"),
    ("RelationHotket", "好友（F）"),
    ("ConsortialtHotket", "公会（G）"),
    ("SystemHotket", "系统设置（O）"),
    ("HelpHotket", "游戏帮助（H）"),
    ("ForgeEquip", "装备锻造（E）"),
    # the item notices: a drop picked up, an item given by the server, units taken by it
    ("YouObtainItem", "您获得了"),
    ("ObtainItem", "获得物品"),
    ("YouConsume", "您消耗了"),
    # the confirmation box's questions, by the window or handler that asks them
    ("DelItem", "确定要摧毁这件物品吗？"),
    ("BindingItem", "使用或装备后，这件物品将与您绑定，确定吗？"),
    ("SellItem", "确定要出售这件物品吗？"),
    ("TeamMsg", "邀请您加入队伍，是否同意？"),
    ("TeamRequest", "申请加入您的队伍，是否同意？"),
    ("QuestCancel", "确定要放弃这个任务吗？"),
    ("InviteYouEnter", "邀请您加入"),
    ("Consortia", "公会"),
    ("LevelNotEnough", "您的等级不足，无法创建公会。"),
    ("MoneyNotEnough", "您的金钱不足。"),
    ("HadConsortia", "您已经加入了一个公会。"),
    ("HadConsortiaName", "这个公会名已经有人使用了。"),
    ("CannotCreate", "现在无法创建公会。"),
    ("Sure", "确定要将"),
    ("RemoveConsortia", "移出公会吗？"),
    ("leaveConsortia", "确定要离开公会吗？"),
    ("DetachConsortia", "确定要退出公会吗？"),
    ("DisbandConsortia", "确定要解散公会吗？解散后无法恢复。"),
    ("DismissConsortia1", "公会已经解散。"),
    ("Appoint", "确定要任命为"),
    ("AppointAs", "任命为"),
    ("SureDelRepMem", "确定要将此人移出队列吗？"),
    ("DelError", "无法移除这名成员。"),
    ("PrenticeInvt", "邀请您结为师徒，是否同意？"),
    ("PrenticeDel", "确定要解除师徒关系吗？"),
    ("StallbyGold", "这件商品需要用钻石购买，确定吗？"),
    # the own stall and the buyer's window
    ("StartStall", "开始摆摊。"),
    ("EndStall", "收摊了。"),
    ("TotalPrice", "总价 "),
    ("NoItem", "这里没有商品。"),
    ("NotEnoughMoney", "您的金钱不足。"),
    ("NotEnoughBijou", "您的钻石不足。"),
    ("ItemFull", "您的背包已满。"),
    ("NotOnline", "对方不在线。"),
    # the prize dial: a box that will not open (no room, no key of its kind, the dial still
    # turning, another box on the dial) and an extra spin without its charm
    ("DialFull", "背包已满，请先整理出一个空位。"),
    ("DialLose", "您没有可以打开这个宝箱的钥匙。"),
    ("ActivityDialLose", "您没有可以打开这个活动宝箱的钥匙。"),
    ("DialRun", "转盘正在转动，请稍候。"),
    ("DialOpen", "转盘上已有一个宝箱，请先关闭转盘。"),
    ("DialAddedLose", "您没有可以追加次数的幸运符。"),
    # the screenshot's line in the chat history
    ("ScreensHotText", "截图已保存到 ScreensHot 文件夹。"),
    # relations: the answers to a friend request (the name goes before the first four) and a
    # friend added ("Had", the name, "YourFriend")
    ("NotThePeople", "不在线或不存在。"),
    ("IsYourFriend", "已经是您的好友了。"),
    ("FriendItemFull", "您的好友名单已满。"),
    ("RefuseRequest", "拒绝了您的好友请求。"),
    ("Had", "已将"),
    ("YourFriend", "加为您的好友。"),
    # the relation window: a name already in the dungeon team, a dungeon-team member invited and
    # not yet confirmed, and the appointment's question around the duty's name
    ("IsInGroup", "已经在队伍中了。"),
    ("WaitSure", "等待确认"),
    ("To", "【"),
    ("Question", "】吗？"),
    # the guild: its creation refused, by reason, as the notice beside the box's text; members
    # leaving or removed, the dissolution and an appointment (names go between the texts)
    ("Createsucceed", "公会创建成功！"),
    ("LevelNotEnough1", "等级不足，公会创建失败。"),
    ("MoneyNotEnough1", "金钱不足，公会创建失败。"),
    ("HadConsortia1", "已有公会，公会创建失败。"),
    ("HadConsortiaName1", "公会名重复，公会创建失败。"),
    ("CannotCreate1", "公会创建失败。"),
    ("ExitConsortia", "离开了公会。"),
    ("TransFormConsortia", "被移出了公会。"),
    ("DismissConsortia_2", "解散了公会。"),
    ("DismissConsortia_3", "您已被移出公会。"),
    ("AppointTo", "被任命为"),
    # quest notices: the quest name goes after the first two and the fifth, before the others
    ("AcceptQuest", "接受任务："),
    ("CancelQuest", "放弃任务："),
    ("CompleteQuest", "任务目标已完成！"),
    ("QuestFaild", "任务失败。"),
    ("RewardQuest", "完成任务："),
    ("FindAPlace", "到达地点"),
    # the dungeon queue: the answers to queueing, the team's notices, results and rewards
    ("RepQueOk", "已进入副本队列，请耐心等候。"),
    ("RepTimeOver", "副本队列等候超时。"),
    ("RepCheckErr", "不满足进入副本的条件。"),
    ("RepFull", "副本队列已满，请稍后再试。"),
    ("Separate", "副本队伍已经解散。"),
    ("RepLeader", "您成为了副本队伍的队长。"),
    ("RepFail", "副本挑战失败。"),
    ("RepWin", "副本挑战成功！"),
    ("Silver", "银币"),
    ("Gold", "金币"),
    ("GroupIsFull", "副本队伍人数已满。"),
    # the item tooltip: the split hint and the time left of a timed item
    ("CaiFenText", "按住Shift拖动到空格子可以拆分"),
    ("ThisItem", "本物品将在"),
    ("Day", "天"),
    ("Hour", "小时"),
    ("Minute", "分钟"),
    ("AutoDisappear", "后自动消失"),
    # the god-skill bar: the hint over its empty slot
    ("RightHotket", "右键快捷技能：把技能或物品拖到这里，单击鼠标右键使用"),
    # the skill window: points, the active skill tooltip, the learned notice and the tree's node
    # tooltip
    ("ZeroPoint", "0 点"),
    ("Point", "点"),
    ("Level", "等级"),
    ("SkillMPConsume", "消耗"),
    ("NoCoolTime", "瞬发"),
    ("YouHaveLearned", "你学会了"),
    ("Level2", "等级达到"),
    ("NextLevel", "下一级："),
    ("PassiveSkill", "需要"),
    ("PassiveSkillAll", "天赋总等级需要达到"),
    ("PassiveSkillPoint", "升级需要技能点："),
    # the battlefield queue's reset after its countdown
    ("PleaseWait", "请稍候……"),
    # the title window: the five title types and what each is given for, the time left of a
    # limited title (months of 30 days), and the answers to wearing, hiding and identifying one
    ("DesigType0", "荣誉称谓"),
    ("DesigType1", "任务称谓"),
    ("DesigType2", "活动称谓"),
    ("DesigType3", "战场称谓"),
    ("DesigType4", "特殊称谓"),
    ("DesigInfo0", "凭借功绩与声望获得的称谓。"),
    ("DesigInfo1", "完成特定任务后获得的称谓。"),
    ("DesigInfo2", "参加限时活动获得的称谓，到期后消失。"),
    ("DesigInfo3", "在战场中表现出色获得的称谓。"),
    ("DesigInfo4", "由特殊途径获得的称谓。"),
    ("DesigSurplus", "剩余时间"),
    ("Mouth", "个月"),
    ("ChangeDesigSuccess", "称谓已经更换。"),
    ("HideDesigSuccess", "称谓已经隐藏。"),
    ("Success_Identify", "恭喜您获得了称谓"),
    ("Designation", "！"),
    # the character sheet: beliefs by number, and what each label explains under the mouse
    ("B0", "无信仰"),
    ("B1", "宙斯"),
    ("B2", "雅典娜"),
    ("B3", "阿瑞斯"),
    ("Faithpro", "信仰：您所侍奉的神明。"),
    ("Jobpro", "职业：决定可以使用的技能与装备。"),
    ("Popularitypro", "声望：在战斗中击败敌对阵营的玩家可以获得。"),
    ("Nobilitypro", "称谓：点击打开称谓窗口，选择显示或隐藏称谓。"),
    ("Unionpro", "公会：您所在的公会。"),
    ("Positionpro", "职位：您在公会中的职位。"),
    ("Contributepro", "贡献：您为公会做出的贡献。"),
    ("levelpro", "等级：获得足够的经验后提升。"),
    ("Exppro", "经验：当前等级已经获得的经验。"),
    ("NextExppro", "升级经验：提升到下一等级所需的经验。"),
    ("Hppro", "生命：生命值上限，降到0时死亡。"),
    ("Mppro", "法力：法力值上限，施放技能时消耗。"),
    ("Attackpro", "物理攻击：普通攻击和物理技能的威力。"),
    ("Defendpro", "物理防御：减少受到的物理伤害。"),
    ("Mattackpro", "魔法攻击：魔法技能的威力。"),
    ("Mdefendpro", "魔法防御：减少受到的魔法伤害。"),
    ("Curepro", "治疗：治疗技能的效果加成。"),
    ("Hitpro", "命中：攻击命中目标的能力。"),
    ("Dodgepro", "闪避：躲开攻击的能力。"),
    ("CritAppendpro", "暴击加成：暴击时额外造成的伤害。"),
    ("CritDefendpro", "暴击防御：减少受到暴击的机会。"),
    ("PhyDamageAppendpro", "物理伤害加成：物理伤害的额外倍率。"),
    ("MagDamageAppendpro", "魔法伤害加成：魔法伤害的额外倍率。"),
    ("DamageSorbpro", "伤害吸收：每次受到攻击时抵消的伤害。"),
    # the status bars' tooltips (the skill experience and the experience go before their
    # values) and the state icons' time left ("LastTime", the seconds, "Second")
    ("HpText", "生命值"),
    ("MpText", "法力值"),
    ("SkillExp", "技能经验："),
    ("RankText", "等级"),
    ("Exp", "经验："),
    ("LastTime", "剩余时间："),
    ("Second", "秒"),
    # the target window's menu: the team button as the player stands (no team action, the query
    # under way, already in a team, invite, ask to join) and a state's duration in its tooltip
    ("TeamDis", "组队"),
    ("TeamState", "查询中……"),
    ("Teamalready", "已在队伍中"),
    ("TeamInv", "邀请组队"),
    ("TeamReq", "申请入队"),
    ("ContinuedTime", "持续时间："),
    # the NPC shop: the purchase notice's words and the binding gold's balance
    ("BuyFormNPC", "您从商人处购买了"),
    ("BindingGold", "绑定金币"),
    ("NotEnoughBindingGold", "您的绑定金币不足。"),
    # the item mall: the purchase notice's first words
    ("BuyFormMall", "您从商城购买了"),
    # the money pad's captions as the warehouse opens it
    ("StorageSave", "存入仓库的金钱"),
    ("StorageLoad", "从仓库取出的金钱"),
    # the quest dialogue and the quest log: captions, categories, states, the count of held
    # quests, refusals and the detail pane's report and explore states
    ("QuestObjective", "任务目标"),
    ("QuestReward", "任务奖励"),
    ("AcceptReward", "你可以从以下奖励中选择一件："),
    ("QuestIsFull", "任务日志已满，无法接受更多任务。"),
    ("ChooseQuestReward", "请先选择一件奖励物品。"),
    ("QuestSortStory", "剧情任务"),
    ("QuestSortLoop", "循环任务"),
    ("QuestSortFaction", "阵营任务"),
    ("QuestSortDays", "日常任务"),
    ("QuestSortConsortia", "公会任务"),
    ("QuestCount", "任务数量："),
    ("QuestStatusComplete", "完成"),
    ("QuestStatusIncomplete", "未完成"),
    ("QuestStatusFaild", "失败"),
    ("FindPathError02", "目标不在当前地图，无法自动寻路。"),
    ("FindPathError03", "探索任务的物品无法自动寻路。"),
    ("Respond", "回复："),
    ("ExplorerComplete", "已探索"),
    ("ExplorerIncomplete", "未探索"),
    # the chat: each channel's prefix (a received whisper's goes after the speaker's name), the
    # width the clickable name starts at on world and system lines, the strip's notice prefix,
    # the welcome lines of the history, the receive switches' notices and the monster notices
    ("SaytoU", "对你说"),
    ("Team", "[队伍]"),
    ("Guild", "[公会]"),
    ("Camp", "[阵营]"),
    ("Local", "[附近]"),
    ("World", "[世界]"),
    ("SentTo", "你对"),
    ("GMCall", "[GM]"),
    ("Channel", "[频道]"),
    ("Notice", "【公告】"),
    ("ChatNotice0", "欢迎来到奥林匹斯的世界！"),
    ("ChatNotice1", "按回车键打开聊天栏，再按回车键发送。"),
    ("ChatNotice2", "点击频道按钮可以选择发言的频道。"),
    ("ChatNotice3", "按 / 键或点击私聊可以与其他玩家私下交谈。"),
    ("ChatNotice4", "点击聊天中的玩家名字可以组队、加好友或私聊。"),
    ("ChatNotice5", "取消勾选频道可以屏蔽该频道的消息。"),
    ("ChatNotice6", "敌人名单中的玩家发言不会显示。"),
    ("ChatNotice7", "请文明发言，不雅词语会被屏蔽。"),
    ("ChatNotice8", "祝您游戏愉快！"),
    ("LocalON", "已开启附近频道"),
    ("LocalOff", "已屏蔽附近频道"),
    ("CampOn", "已开启阵营频道"),
    ("CampOff", "已屏蔽阵营频道"),
    ("ProcessionOn", "已开启队伍频道"),
    ("ProcessionOff", "已屏蔽队伍频道"),
    ("FactionOn", "已开启公会频道"),
    ("FactionOff", "已屏蔽公会频道"),
    ("PrivateOn", "已开启私聊频道"),
    ("PrivateOff", "已屏蔽私聊频道"),
    ("Monster", "[怪物]"),
    ("WillBe", "将于"),
    ("AfterTime", "分钟后"),
    ("AfterTimes", "分钟后"),
    ("Already", "已经"),
    ("At", "在"),
    ("Refresh", "出现"),
    ("Refreshs", "出现了"),
    ("Will", "将"),
    # the team window: a clicked member who is not in view
    ("TeamateOutside", "该队友不在视野范围内。"),
    # master and apprentice: the strip's refusals, the invitation's notices, the abandon button
    # by the player's level, and the notices of the partners' progress (names and numbers go
    # between the texts as the notices join them)
    ("NoTarget", "请先选择一个目标。"),
    ("NoChoice", "请先选择一名徒弟。"),
    ("NoMemberChoice", "请先选择一名公会成员。"),
    ("PointTo", "已向"),
    ("Prentice_Invite", "发出了师徒邀请。"),
    ("PrenticeExist", "对方已经和您结为师徒了。"),
    ("AbandonMasterBtn", "解除师父"),
    ("AbandonPrenticeBtn", "解除徒弟"),
    ("YourPrentice", "您的徒弟"),
    ("Prentice_Upgrade", "升级了，当前等级："),
    ("Prentice_Graduated", "已经出师。"),
    ("Prentice_GetExp", "您从师徒关系中获得了经验："),
    ("Prentice_GetSkillPoint", "您从师徒关系中获得了技能点："),
    ("Prentice_GetMoney", "您从师徒关系中获得了金钱："),
    ("Prentice_GetPrestige", "您从师徒关系中获得了声望："),
    ("Prentice_GetUntradeStone", "您从师徒关系中获得了绑定宝石："),
    ("Prentice_GetMasterValue", "您获得了师德值："),
    ("Prentice_DecMasterValue", "您失去了师德值："),
    ("Prentice_ExpendMasterValue", "您消耗了师德值："),
    ("Prentice_AbandonMaster", "您已经离开了师父。"),
    ("Prentice_AbandonPrentice", "您已经解除了与徒弟的关系："),
    ("Prentice_BeAbandonedByMaster", "您的师父解除了与您的师徒关系。"),
    ("Prentice_BeAbandonedByPrentice", "解除了与您的师徒关系。"),
    # the chat line of a send that came too soon after the last one
    ("Delay", "你说话太快了，请稍后再发。"),
    # the guild window: counts, base values, the member menu, the building page and the level tip
    ("OnlineNum", "在线人数："),
    ("ConsortiaLevel", "公会等级："),
    ("MemberMax", "成员人数："),
    ("MemberMax200", "成员人数："),
    ("ConsortiaFunds", "公会资金："),
    ("ConsortiaBijou", "公会宝石"),
    ("ConsortiaMoney", "资金"),
    ("ConsortiaAltar", "祭坛数量："),
    ("ConsortiaAltarText", "祭坛数量："),
    ("NextLevelNeed", "升到下一级需要："),
    ("Map", "所在线路："),
    ("LastLoginTime", "最后登录"),
    ("Online", "在线"),
    ("Year", "年"),
    ("NameNotNull", "名字不能为空"),
    ("AltarLevel", "祭坛等级"),
    ("NeedConsume", "升级需要"),
    ("MaxOblation", "已达到最高等级"),
    ("CurOblation", "当前供奉次数"),
    ("BuildConsum", "下次供奉消耗"),
    ("ContirbutePoint", "贡献点"),
    ("ImapctConsortia1", "公会成员上限"),
    ("ImapctConsortia2", "公会资金上限"),
    ("ImpactBuild1", "生命上限"),
    ("ImpactBuild2", "攻击力"),
    # the player trade's refusals: an item that cannot be offered, an amount above the purse
    ("CanNotTrade", "该物品不能交易"),
]

# EquipDescription.dat, the item tooltip's words: binding, requirements, prices, the attribute
# names and the class names (item descriptions join them as the item table grows).
TOOLTIP_DESCRIPTIONS = [
    ("Binding", "已绑定"),
    ("UnBinding", "未绑定"),
    ("AllClass", "所有职业"),
    # A class id is the role's profession number (0 Warrior to 3 Mage, as the role pages and the
    # skill window's pages count it); the tooltip names class id n by the class-name key at n,
    # whose keys run one behind the ids: "ClassNone" names class 0.
    ("ClassNone", "战士"),
    ("Class0", "枪兵"),
    ("Class1", "祭司"),
    ("Class2", "法师"),
    ("Class3", "职业五"),
    ("Class4", "职业六"),
    ("Class5", "职业七"),
    ("SexBind0", "女性使用"),
    ("SexBind1", "男性使用"),
    ("Camp0", "斯巴达阵营"),
    ("Camp1", "雅典阵营"),
    ("AddProbability", "锻造成功率增加"),
    ("Money", "金钱"),
    ("BiJou", "钻石"),
    ("Need", "需要"),
    ("BindingGold", "绑定金币"),
    ("Stone", "钻石"),
    ("NewStone", "折后"),
    # the item mall's price lines: the old price and the discount, as "促销:8.5折"
    ("OldStone", "原价"),
    ("Promotions", "促销"),
    ("Discount", "折"),
    ("AppendStar", "强化"),
    ("MaxHPD", "生命上限"),
    ("MaxMPD", "法力上限"),
    ("Attack", "攻击力"),
    ("AttackRadius", "攻击距离"),
    ("AttackSpeed", "攻击速度"),
    ("Defence", "防御力"),
    ("HitD", "命中"),
    ("MissD", "闪避"),
    ("PhysicalDamageD", "物理伤害"),
    ("MagicDamage", "魔法伤害"),
    ("AcceptCure", "受到治疗"),
    ("Cure", "治疗效果"),
    ("MagicAk", "魔法攻击"),
    ("MagicRec", "魔法防御"),
    ("StateD", "状态几率"),
    ("StateImmunityD", "状态抵抗"),
    ("InjureImbibe", "伤害吸收"),
    ("FuryAddAk", "怒气攻击"),
    ("FuryAddRec", "怒气恢复"),
    # the guild mall's price line
    ("Prestige", "声望"),
    # the sample items' descriptions and their groups'
    ("Sword01", "新兵常用的铁剑，轻便耐用。"),
    ("Sword02", "精钢打造的长剑，锋利无比。"),
    ("Sword03", "传说中英雄佩戴的宝剑。"),
    ("Swords", "单手剑"),
    ("SmallHealPotion", "恢复少量生命。"),
    ("PrizeBox", "用钥匙打开后可在幸运转盘上赢取奖品。"),
    ("FestivalPrizeBox", "节日活动的宝箱，用钥匙打开后可在幸运转盘上赢取奖品。"),
    ("PrizeKey", "可以打开宝箱的钥匙。"),
    ("DialCharm", "在幸运转盘上多转一次。"),
    ("PrizeDial", "转盘转动时占据背包中的这一格。"),
    ("Consumables", "消耗品"),
    # the NPC shop's tab titles, by the page key of the page's first good
    ("0", "杂货"),
    ("1", "兵器"),
    # the item mall's further tab titles, by the category label of a page's first good
    ("2", "药品"),
    ("3", "宝石"),
    ("4", "时装"),
    ("5", "坐骑"),
    ("6", "礼包"),
    # the rest of the item table's items, its groups and the item appends' names
    ("Axe01", "樵夫也用得顺手的小斧。"),
    ("Axe02", "厚重的战斧，一击就能劈开盾牌。"),
    ("Axe03", "据说只有巨人才挥得动的大斧。"),
    ("TwoHandsSword01", "需要双手握持的大剑。"),
    ("TwoHandsSword02", "精钢铸成的巨剑，沉重而锋利。"),
    ("TwoHandsSword03", "传说曾斩下巨龙头颅的巨剑。"),
    ("Spear01", "步兵常用的长枪。"),
    ("Spear02", "精钢枪头的长枪，刺击有力。"),
    ("Spear03", "英雄冲锋时手持的长枪。"),
    ("Javelin01", "可以远远投出的标枪。"),
    ("Javelin02", "精钢枪头的标枪，投得又远又准。"),
    ("Javelin03", "掷出时如雷霆般呼啸的标枪。"),
    ("Bow01", "轻便的短弓。"),
    ("Bow02", "猎人常用的弓。"),
    ("Bow03", "在月光下打磨的长弓。"),
    ("Staff01", "普通的木杖，能引导微弱的法力。"),
    ("Staff02", "橡木制成的法杖。"),
    ("Staff03", "镶着星石的法杖，法力充沛。"),
    ("AncientBlade", "远古战争留下的宝刃，只有强者才能驾驭。"),
    ("LeatherCap", "结实的皮帽。"),
    ("IronHelm", "铁打的头盔。"),
    ("ClothRobe", "轻便的布袍。"),
    ("ChainMail", "由铁环编成的铠甲。"),
    ("SilkShirt", "柔软的丝绸衬衣。"),
    ("WoolGloves", "保暖的羊毛手套。"),
    ("IronBracer", "护住手腕的铁护腕。"),
    ("HideBelt", "兽皮缝制的腰带。"),
    ("TravelBoots", "适合长途跋涉的靴子。"),
    ("PlateLeggins", "板甲打造的护腿。"),
    ("OakShield", "橡木制成的圆盾。"),
    ("CopperRing", "朴素的铜戒指。"),
    ("JadeRing", "温润的玉戒指。"),
    ("BoneAmulet", "兽骨雕成的护符。"),
    ("RubyAmulet", "镶着红宝石的护符。"),
    ("LargeHealPotion", "恢复大量生命。"),
    ("SmallManaPotion", "恢复少量法力。"),
    ("TownScroll", "使用后回到最近的城镇。"),
    ("QuestLetter", "村长托你转交的信。"),
    ("GoldBox", "打开后可以获得随机的物品。"),
    ("FlameTome", "记载着火焰法术的秘典，阅读后可以学会新的技能。"),
    ("FieldHealRemedy", "野外采来的草药，恢复少量生命。"),
    ("FieldManaRemedy", "野外采来的草药，恢复少量法力。"),
    ("ReturnScroll", "使用后踏上回家的路。"),
    ("IronOre", "锻造用的铁矿石。"),
    ("SilverOre", "锻造用的银矿石。"),
    ("StarDust", "闪着微光的星尘，锻造时使用。"),
    ("ForgeSpark", "能提高锻造成功率的火花。"),
    ("GuardCharm", "锻造失败时保护装备不受损坏。"),
    ("IronVisor", "带面甲的铁盔。"),
    ("SageCirclet", "贤者佩戴的头环。"),
    ("WarlordPlate", "战神赐福的铠甲。"),
    ("HunterBlade", "猎人随身携带的短刀。"),
    ("GreatBlade", "能斩断铁器的大刀。"),
    ("LongBow", "射程很远的长弓。"),
    ("TowerShield", "高大的塔盾，能挡住大部分攻击。"),
    ("RidingWolf", "驯服的战狼，可以骑乘。"),
    ("FestivalHat", "节日里戴的礼帽。"),
    ("CarvingKnife", "工匠用来雕刻的小刀。"),
    ("TwoHandsSwords", "双手剑"),
    ("Axes", "斧"),
    ("Spears", "长枪"),
    ("Javelins", "标枪"),
    ("Bows", "弓"),
    ("Staffs", "法杖"),
    ("Relics", "遗物"),
    ("Armours", "防具"),
    ("Jewelry", "饰品"),
    ("Materials", "材料"),
    ("Outfits", "装备"),
    ("Others", "其他"),
    ("SharpEdge", "锋利"),
    ("StoneSkin", "石肤"),
    ("ArcanePower", "奥术之力"),
    ("ArcaneWard", "奥术护盾"),
    ("KeenEye", "鹰眼"),
    ("Nimble", "灵巧"),
    ("Rage", "狂怒"),
    ("Calm", "冷静"),
    ("Brutal", "残暴"),
    ("Mystic", "神秘"),
    ("Leech", "吸血"),
    ("Hex", "诅咒"),
    ("Ward", "守护"),
    ("Vigour", "活力"),
    ("Focus", "专注"),
    ("Renewal", "复苏"),
    ("Clarity", "清明"),
    ("Blessed", "祝福"),
    ("Healer", "治愈"),
]

# EquipName.dat: the sample items' names.
ITEM_NAMES = [
    ("Sword01", "铁剑"),
    ("Sword02", "精钢长剑"),
    ("Sword03", "英雄之剑"),
    ("SmallHealPotion", "小型生命药水"),
    ("PrizeBox", "宝箱"),
    ("FestivalPrizeBox", "节日宝箱"),
    ("PrizeKey", "宝箱钥匙"),
    ("DialCharm", "幸运符"),
    ("PrizeDial", "幸运转盘"),
    # the rest of the item table's items
    ("Axe01", "手斧"),
    ("Axe02", "战斧"),
    ("Axe03", "巨人之斧"),
    ("TwoHandsSword01", "双手大剑"),
    ("TwoHandsSword02", "精钢巨剑"),
    ("TwoHandsSword03", "屠龙巨剑"),
    ("Spear01", "长枪"),
    ("Spear02", "精钢长枪"),
    ("Spear03", "英雄之枪"),
    ("Javelin01", "标枪"),
    ("Javelin02", "精钢标枪"),
    ("Javelin03", "雷霆标枪"),
    ("Bow01", "短弓"),
    ("Bow02", "猎弓"),
    ("Bow03", "月影长弓"),
    ("Staff01", "木杖"),
    ("Staff02", "橡木法杖"),
    ("Staff03", "星辰法杖"),
    ("AncientBlade", "远古之刃"),
    ("LeatherCap", "皮帽"),
    ("IronHelm", "铁盔"),
    ("ClothRobe", "布袍"),
    ("ChainMail", "锁子甲"),
    ("SilkShirt", "丝绸衬衣"),
    ("WoolGloves", "羊毛手套"),
    ("IronBracer", "铁护腕"),
    ("HideBelt", "兽皮腰带"),
    ("TravelBoots", "旅行靴"),
    ("PlateLeggins", "板甲护腿"),
    ("OakShield", "橡木盾"),
    ("CopperRing", "铜戒指"),
    ("JadeRing", "玉戒指"),
    ("BoneAmulet", "骨制护符"),
    ("RubyAmulet", "红宝石护符"),
    ("LargeHealPotion", "大型生命药水"),
    ("SmallManaPotion", "小型法力药水"),
    ("TownScroll", "回城卷轴"),
    ("QuestLetter", "村长的信"),
    ("GoldBox", "金色宝匣"),
    ("FlameTome", "火焰秘典"),
    ("FieldHealRemedy", "野外疗伤药"),
    ("FieldManaRemedy", "野外回神药"),
    ("ReturnScroll", "归途卷轴"),
    ("IronOre", "铁矿石"),
    ("SilverOre", "银矿石"),
    ("StarDust", "星尘"),
    ("ForgeSpark", "锻造火花"),
    ("GuardCharm", "守护符"),
    ("IronVisor", "铁面盔"),
    ("SageCirclet", "贤者头环"),
    ("WarlordPlate", "战神铠甲"),
    ("HunterBlade", "猎人短刀"),
    ("GreatBlade", "斩铁大刀"),
    ("LongBow", "长弓"),
    ("TowerShield", "塔盾"),
    ("RidingWolf", "坐骑战狼"),
    ("FestivalHat", "节日礼帽"),
    ("CarvingKnife", "雕刻刀"),
]

# SkillInfo.dat: the text of each active skill of the magic table, by its id.
SKILL_INFO = [
    ("1001", "向目标掷出一团火球，造成火焰伤害。"),
    ("1002", "射出一支弯曲飞行的寒冰箭，造成冰霜伤害。"),
    ("1003", "召唤雷霆击打近处的目标。"),
    ("1004", "在选定的地点撕裂大地，伤害附近的敌人。"),
    ("1005", "令施法者进入中毒状态的示范技能。"),
    ("1006", "以单手武器猛击目标，双手武器无法使用。"),
    # The fire bolt's second level and the return home: their placeholders fill in from the magic
    # and state tables, "%%" shows as "%".
    ("1007", "向目标掷出一团更猛烈的火球，威力<M_Power1<，射程<M_Distance<。命中后有5%%的几率附加<S10,Name<。"),
    ("1008", "吟唱<M_IntonateTime<秒后返回城镇。"),
    ("5000", "众神赐福于施法者。"),
]

BILLBOARD = [
    ("BillboardInfo", "欢迎来到星海传说！本服务器用于本地测试，祝您游戏愉快。"),
]

# Quest text files: quest 1 of the sample quest table (the village head sends the player to the
# smith) and quest 12 (the smith asks for wolves to be driven off).
QUEST_FILES = {
    "12.dat": [
        ("Title", "狼患"),
        ("Details", "城外的狼群越来越大胆了。\n铁匠请你去赶走它们。\n"),
        ("Objectives", "击败城外的灰狼，回来告诉铁匠。\n"),
        ("QuestText", "狼群夜里叼走了好几只羊，再这样下去，谁也不敢出城了。"),
        ("Append", "灰狼常在城东的空地上游荡。"),
        ("CompletionText", "干得好！城外总算能安宁几天了。"),
        ("IncompleteText", "狼还在城外转悠呢。"),
        ("EndText", "铁匠把一把新磨好的短刀送给了你。"),
        ("Explorer1Status", "城东的空地"),
    ],
    "1.dat": [
        ("Title", "铁匠的请求"),
        ("Details", "村长说，村里的铁匠最近缺少打造农具的材料。\n去帮帮他吧。\n"),
        ("Objectives", "收集铁矿石和木炭，交给铁匠。\n"),
        ("QuestText", "铁匠的炉火已经好几天没有点燃了，村里人都在等着新的农具。"),
        ("Append", "铁矿石可以在村子北边的矿洞附近找到。"),
        ("CompletionText", "太好了，有了这些材料，炉子又能烧起来了！"),
        ("IncompleteText", "材料还不够，再去找找吧。"),
        ("EndText", "铁匠向你道谢，并送给你一件亲手打造的工具。"),
    ],
}

# The other quests of the sample quest table: the village head's welcome (0), the messenger's
# letter (3), the priest's trial (7) and the guardian's faction quest (1999).
QUEST_FILES["0.dat"] = [
    ("Title", "初到村庄"),
    ("Details", "村长想见见新来的冒险者。\n"),
    ("Objectives", "赶走村外的野兽，向村长复命。\n"),
    ("QuestText", "欢迎你，年轻人。村外最近不太平，先帮我们赶走那些野兽吧。"),
    ("CompletionText", "做得好，村子需要你这样的人。"),
    ("IncompleteText", "野兽还在村外游荡。"),
    ("EndText", "村长拍了拍你的肩膀，请你以后常来。"),
]
QUEST_FILES["3.dat"] = [
    ("Title", "送信"),
    ("Details", "信使有一封急信要送到卫兵长手中。\n"),
    ("Objectives", "经过两处关口，把信交给卫兵长。\n"),
    ("QuestText", "这封信很重要，路上千万别弄丢了。"),
    ("CompletionText", "信送到了，辛苦你了。"),
    ("IncompleteText", "信还没有送到吗？"),
    ("EndText", "卫兵长读完信，神情凝重。"),
    ("Explorer1Status", "山口的关卡"),
    ("Explorer2Status", "河边的哨所"),
]
QUEST_FILES["7.dat"] = [
    ("Title", "祭司的试炼"),
    ("Details", "祭司要考验你的信仰。\n"),
    ("Objectives", "击败神殿周围的四种怪物。\n"),
    ("QuestText", "只有经过试炼的人，才能得到神明的眷顾。"),
    ("CompletionText", "你通过了试炼。"),
    ("IncompleteText", "试炼还没有结束。"),
    ("EndText", "祭司为你祈福。"),
]
QUEST_FILES["1999.dat"] = [
    ("Title", "守护者的召唤"),
    ("Details", "守护者召集本阵营的勇士。\n"),
    ("Objectives", "前往守护者指定的地点。\n"),
    ("QuestText", "阵营的命运掌握在你们手中。"),
    ("CompletionText", "你没有辜负阵营的期望。"),
    ("IncompleteText", "还没有到达指定的地点。"),
    ("EndText", "守护者向你致意。"),
    ("Explorer1Status", "圣山之巅"),
]

# The bounties the town's notice board hands out (quests 100 to 124), which the quest log's
# search finds: each a title, a short text and an objective.
for _n in range(25):
    QUEST_FILES["{}.dat".format(100 + _n)] = [
        ("Title", "悬赏{}".format(_n + 1)),
        ("Details", "告示板上贴着一张新的悬赏。\n"),
        ("Objectives", "完成悬赏的要求。\n"),
        ("QuestText", "城里的人们需要帮助。"),
        ("Append", "报酬丰厚。"),
        ("Explorer1Status", "城北的山口"),
        ("Explorer2Status", "河边的磨坊"),
    ]


# The names of the quest table's givers and responders, keyed by the names the table gives.
QUEST_NPC_NAMES = [(name, name) for name in ("村长", "铁匠", "信使", "卫兵长", "祭司", "守护者")]


# The NPCs' greetings and talk lines, by the keys their talk answers name.
NPC_DESCRIPTIONS = [
    ("smith_greeting", "铁匠擦了擦额头的汗：“要修兵器还是买把新的？城外的狼最近可不太平。”"),
    # the talk's option lines: the services, and the scribe's scripted functions by their bit
    ("Sell", "购买物品"),
    ("Storage", "打开仓库"),
    ("MasterInvite", "拜师收徒"),
    ("Consortia", "创建公会"),
    ("Designate", "鉴定称谓"),
    ("scribe_greeting", "书记官翻开了账簿：“需要我替你办点什么？”"),
    ("1", "学习生活技能"),
    ("2", "兑换声望奖励"),
    ("8", "修理全部装备"),
    # the town guard's greeting and his scripted roads to the other town
    ("guard_greeting", "卫兵按了按剑柄：“城门外的马车随时出发，要去哪座城？”"),
    ("16", "乘马车前往雅典"),
    ("32", "乘马车前往斯巴达"),
]

# The error texts of the servers' codes, by "ERROR_" and the code in four upper-case hex digits.
ERROR_MESSAGES = [
    ("ERROR_0007", "您的等级不在这个副本的要求范围内。"),
    # founding a guild at an NPC: already in one, below level 30, no charter in the bags
    ("ERROR_0359", "您已经加入了一个公会，无法再创建公会。"),
    ("ERROR_035B", "您的等级不足30级，无法创建公会。"),
    ("ERROR_035E", "您的背包中没有建会令，无法创建公会。"),
]

# Titles (designations), by title id, and what each is given for.
DESIG_NAMES = [
    (1, "屠狼勇士"),
    (2, "铁匠之友"),
]
DESIG_INFOS = [
    (1, "赶走了城外的狼群。"),
    (2, "帮铁匠度过了难关。"),
]

# Regions by id, as the battlefield queue names the dungeon it waits for.
QUEST_REGIONS = [
    (1, "奥林匹亚竞技场"),
]

# The names of quest targets, by the target ids that the quest data carry: quest 12's wolf to
# be killed and the wolf fang to be used, quest 1's ore and charcoal to be brought.
QUEST_MONSTERS = [
    (101, "灰狼"),
]
QUEST_ITEMS = [
    (201, "狼牙"),
    # quest 1's goods for the smith
    (202, "铁矿石"),
    (203, "木炭"),
]

# Monster speech: one group, text ids 1 to 3.
MONSTER_GROUPS = [
    [(1, "吼——！"), (2, "你竟敢闯进我的领地！"), (3, "我还会回来的……")],
]


def utf16_file(text):
    return b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le")


def key_table(entries):
    return utf16_file("".join("{}\t{}\n".format(key, text) for key, text in entries))


def quest_file(sections):
    # The line break after "{" is not part of a text; one before "}" is.
    return utf16_file("".join("{}\n{{\n{}}}\n".format(name, body) for name, body in sections))


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    text = os.path.join(content, "Localization", "zh_cn", "Text")
    files = {
        "Message.dat": key_table(MESSAGES),
        "BillboardInfo.dat": key_table(BILLBOARD),
        "SkillInfo.dat": key_table(SKILL_INFO),
    }
    files["NPCDescription.dat"] = key_table(NPC_DESCRIPTIONS)
    files["ErrorMessage.dat"] = key_table(ERROR_MESSAGES)
    files["DesigName.dat"] = key_table(DESIG_NAMES)
    files["DesigInfo.dat"] = key_table(DESIG_INFOS)
    files["QuestMonster.dat"] = key_table(QUEST_MONSTERS)
    files["QuestItem.dat"] = key_table(QUEST_ITEMS)
    # The remaining tables are filled as the data that uses them arrives; they exist so that
    # loading reports every table present.
    files["EquipDescription.dat"] = key_table(TOOLTIP_DESCRIPTIONS)
    files["EquipName.dat"] = key_table(ITEM_NAMES)
    files["QuestRegion.dat"] = key_table(QUEST_REGIONS)
    for name in ("NPCName",):
        files[name + ".dat"] = key_table([])
    # The quest givers and responders, by the names the quest table gives them.
    files["NPCName.dat"] = key_table(QUEST_NPC_NAMES)
    for name, sections in QUEST_FILES.items():
        files[os.path.join("Quest", name)] = quest_file(sections)
    for group, lines in enumerate(MONSTER_GROUPS, start=1):
        files[os.path.join("MonsterMsg", "MonsterText{}.dat".format(group))] = key_table(lines)
    files[os.path.join("MonsterMsg", "Config.ini")] = \
        "[MonsterTextNum]\r\nNum={}\r\n".format(len(MONSTER_GROUPS)).encode("ascii")
    for relative, data in sorted(files.items()):
        path = os.path.join(text, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
