#pragma once

namespace v3d {
class RenderPass;
}  // namespace v3d

// The resources many objects share for the whole run: the sound table and the music stream,
// the shadow quad with the ground decals on it, the shared effect meshes, the monster
// configurations and the map names. Made at the end of start-up, on the scene "main".
void CreateGlobalData();
// Frees what shutdown must free: the "ui_shadow11a" entity and node, every shared render pass
// and texture state, the monster configurations. Sounds and map names stay.
void ReleaseGlobalData();

// The shared render pass made for one of the global entities ("ui_shadow11a", "levelup_effect",
// "sale_effect", ...), which other objects' entities borrow; null for another name or before
// CreateGlobalData.
v3d::RenderPass* GetGlobalRenderPass(const char* entityName);
// Deletes that entity's shared render pass and texture state, once its entity no longer uses
// them; nothing happens for a name without one.
void ReleaseGlobalRenderPass(const char* entityName);
