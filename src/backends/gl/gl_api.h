// The GL entry points: OpenGL ES 3.0, which is also what WebGL 2 offers.
#pragma once

#include <GLES3/gl3.h>
