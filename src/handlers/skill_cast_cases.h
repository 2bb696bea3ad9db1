#pragma once

class NetPacket;

// Skills cast by the objects of the scene. Each acts only in game and ignores an unknown or
// dead caster.

// MSG_SKILL: a cast stage (the byte at 12) at a target or a ground point. A coordinate that is
// not a number or off the world drops the message.
void OnSkill(const NetPacket& packet);
// MSG_MAGIC_PERFORM: the perform stage at a target, or at the ground point when the target is
// unknown; a ground point that is not a number or off the world drops the message.
void OnMagicPerform(const NetPacket& packet);
// MSG_SKILL_INTERRUPT: the object's cast ends here, without asking the server again.
void OnSkillInterrupt(const NetPacket& packet);
// MSG_EFFECT: traced only; the three vectors it carries change nothing.
void OnEffect(const NetPacket& packet);
