#pragma once

// Whether the point of the interface (design pixels) lies on a shown window or element that
// takes the mouse: what lands there is the interface's, not the world's behind it.
bool OnInterface(float x, float y);
