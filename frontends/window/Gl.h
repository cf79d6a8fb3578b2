#pragma once

// The one place that picks the OpenGL flavour. Desktop builds use GL 3.3 core
// with Mesa's exported entry points; a phone build would include <GLES3/gl3.h>
// here and set HARVEST_GLES.
#if defined(HARVEST_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace frontend {

// The first line of every shader: GLSL 3.30 core and GLSL ES 3.00 read the
// same bodies once the version and precision lines differ.
#if defined(HARVEST_GLES)
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace frontend
