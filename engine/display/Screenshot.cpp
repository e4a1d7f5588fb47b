/*
 * Copies the framebuffer into a top-down RGBA image and converts such images to and from PNG.
 * Encoding happens in memory first, so a failed encode never touches the target file.
 */
#include "engine/display/Screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/display/DisplayError.h"
#include "engine/display/GlApi.h"
#include "engine/storage/Storage.h"

namespace engine::display {

glm::u8vec4 RgbaImage::At(int x, int y) const {
    // x and y must lie inside the image; nothing checks them. In a 2 by 2 image, At(0, 0) gives (1
    // * 2 + 0) * 4 = 8, the start of the lower row.
    const std::size_t i =
        (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

RgbaImage ReadFramebuffer(glm::ivec2 size) {
    RgbaImage image{size.x, size.y, std::vector<std::uint8_t>(static_cast<std::size_t>(size.x) * size.y * 4)};
    std::vector<std::uint8_t> rows(image.pixels.size());
    GlApi& g = gl();
    // Rows must be packed without padding, since the copy below assumes exactly width * 4 bytes
    // each. The setting stays in the context afterwards.
    g.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g.Finish();
    g.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL reads rows from the bottom.
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(size.y - 1 - y) * stride, stride);
    // Blending can leave other alpha values in the buffer, which would make the saved picture
    // partly transparent.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

void WritePng(const std::filesystem::path& path, const RgbaImage& image) {
    std::string bytes;
    // Captures nothing, so it converts to the plain function pointer stb needs; the string travels
    // through the context argument.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0)
        throw IOException("cannot encode the screenshot " + path.string());
    File::WriteAllText(path, bytes);
}

RgbaImage ReadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels whatever the file holds, which the size computed below
    // relies on.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (data == nullptr) throw DisplayError("not a readable PNG file: " + path.string());
    RgbaImage image{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4)};
    stbi_image_free(data);
    return image;
}

} // namespace engine::display
