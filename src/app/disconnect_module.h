#pragma once
#include "app/manage_base.h"

// The game's end once its server connection is lost: the game's own box tells the player so
// over the screen as it stood, and its OK quits at once, as closing the window then does. The
// screen goes on drawing meanwhile; nothing is pumped or stepped, for nobody answers any more.
class CDisconnectModule : public IManageBase {
public:
    // Called by the switch to this module whether or not it calls Enter (a map change stops
    // that): `behind` is the module whose screen stays drawn behind the box (null draws none).
    // Tells the world the connection is lost (a trade under way ends on the client's side, the
    // windows that wait on the server close), opens the box, taking it from any question it held
    // (the exit countdown's too), and makes the module ready. Before the game's windows exist
    // there is no box of the game's own: the system's tells, then the client quits.
    void Start(IManageBase* behind);
    void Render() override;
    void Release() override;

private:
    IManageBase* behind_ = nullptr;
};
