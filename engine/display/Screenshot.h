#pragma once
// Screenshots: the pixels of what the current OpenGL context last drew, and PNG files of
// them.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace engine::display {

// Four bytes per pixel (red, green, blue, alpha), rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // The pixel at x from the left and y from the BOTTOM (the engine's screen coordinates).
    glm::u8vec4 At(int x, int y) const;
};

// The colour buffer being drawn (call it after drawing, before presenting), opaque.
RgbaImage ReadFramebuffer(glm::ivec2 size);

// Writes the image as a PNG file, atomically (engine/storage/Storage.h); an IOException
// naming the path when it cannot.
void WritePng(const std::filesystem::path& path, const RgbaImage& image);
// Reads a PNG file (tests); a DisplayError when it is not one.
RgbaImage ReadPng(const std::filesystem::path& path);

} // namespace engine::display
