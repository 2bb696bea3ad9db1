#pragma once

// Set once the login scene was released; it is never made again in this run.
extern bool g_bLoginSceneReleased;

// Frees what only the login stage shows, when the game is first entered: the logo overlay and
// its texture, the three pieces of login scenery (entity, node, mesh, texture, pass and texture
// state) and the two role previews.
void ReleaseLoginScene();
