#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/gl/Gl.h"

namespace engine {

/// One linked GLSL ES program and its uniform locations by name.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; false with the driver's message in error (the program stays empty).
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    /// -1 when the program has no such active uniform.
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
