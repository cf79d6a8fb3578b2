/*
 * Turns a vertex and a fragment source into a linked GL program and sets its uniforms by name.
 * build() compiles both stages, links them and takes the result over only when everything
 * succeeded. The set() calls write to whichever program is current, so use() has to come first.
 * All of it, the destructor included, needs a current GL context.
 */
#include "frontends/window/ShaderProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/scene/Log.h"

namespace frontend {

namespace {

GLuint compile(const std::string& name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    // GL joins the strings in order, and GLSL wants its version line ahead of any other code.
    const char* parts[2] = {kShaderHeader, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length is 0 when there is no log; one zero byte still makes a valid empty string.
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        engine::logError("[window] shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                         " does not compile: " + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        engine::logError("[window] shader " + name + " does not link: " + text.data());
        glDeleteProgram(program);
        return false;
    }
    // A failed rebuild has returned by now, so until here the old program stayed usable.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

void ShaderProgram::set(const char* uniform, const glm::vec3& value) const {
    // An unknown name gives location -1, which GL silently ignores.
    glUniform3fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* uniform, const glm::vec4& value) const {
    glUniform4fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* uniform, const glm::mat4& value) const {
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace frontend
