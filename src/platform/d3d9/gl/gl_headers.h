#pragma once
// OpenGL with every entry point up to the framebuffer objects declared; Mesa's libGL exports them.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
