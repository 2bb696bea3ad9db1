#pragma once

class CPlayer;
class NetPacket;

// The server's side of street stalls. Positions outside a stall's three pages of six slots, and
// players not in the scene, and prices below zero leave every stall as it was.

// MSG_STALL: a player's stall opened, renamed or closed; a closed one is emptied and both stall
// windows hide. The title is read no further than the message.
void OnStall(const NetPacket& packet);
// Tells the stall windows that the owner's stall, as its record now stands, opened (or took a new
// name) or closed.
void TellStallState(const CPlayer& owner);
// MSG_STALLADDITEM: a bag item of the main player (locked for the stall) offered on its stall.
void OnStallAddItem(const NetPacket& packet);
// MSG_STALLDELITEM: an offer left the main player's stall; the windows redraw.
void OnStallDelItem(const NetPacket& packet);
// MSG_STALLITEM: one offer of another player's stall, built into that stall's viewed goods. One
// naming the main player as owner changes nothing.
void OnStallItem(const NetPacket& packet);
// MSG_STALLBUYITEM: a stall sale; the main player bought, or another player bought from the main
// player's stall.
void OnStallBuyItem(const NetPacket& packet);
