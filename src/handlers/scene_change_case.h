#pragma once

class NetPacket;

// MSG_SCENE_CHANGE: the server moves the main player to another map or place. The scene is
// emptied, the player placed, and the loading module brings the map.
void OnSceneChange(const NetPacket& packet);
