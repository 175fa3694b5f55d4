/*
 * Uploads an image to an OpenGL texture with its full chain of smaller levels, each made on the
 * CPU from the one before. The texture holds the GL functions only weakly, so it does not keep
 * them alive.
 */
#include "platform/texture.h"

#include <algorithm>

#include "base/error.h"
#include "platform/gl_api.h"
#include "platform/graphics_types.h"

namespace yeb {

// Keeps the top-left pixel of each 2x2 block, unblended. Sizes round down but stay at least 1: 5x3
// gives 2x1, then 1x1. A side already 1 long steps by 1.
Image halveByPointSampling(const Image& image) {
    Image half(std::max(1, image.width / 2), std::max(1, image.height / 2));
    const int stepX = image.width > 1 ? 2 : 1;
    const int stepY = image.height > 1 ? 2 : 1;
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) half.at(x, y) = image.at(x * stepX, y * stepY);
    return half;
}

Texture::Texture(std::shared_ptr<const GlApi> api, const Image& image, int maxSize) : api_(api) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        raise(err::InvalidCall);
    if (image.width > maxSize || image.height > maxSize) raise(err::OutOfVideoMemory);
    width_ = image.width;
    height_ = image.height;
    const GlApi& gl = *api;
    gl.makeCurrent();
    gl.GenTextures(1, &name_);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, name_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const Image* level = &image;
    Image next;
    for (;;) {
        gl.TexImage2D(GL_TEXTURE_2D, levels_, GL_RGBA8, level->width, level->height, 0, GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, level->pixels.data());
        ++levels_;
        if (level->width == 1 && level->height == 1) break;
        // The new level is built in full before it replaces next, which level may point to.
        next = halveByPointSampling(*level);
        level = &next;
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels_ - 1);
    if (gl.GetError() == GL_OUT_OF_MEMORY) {
        // A constructor that throws gets no destructor call, so the name is deleted here.
        gl.DeleteTextures(1, &name_);
        raise(err::OutOfVideoMemory);
    }
}

Texture::~Texture() {
    // Once the GL functions are gone, nothing is deleted.
    if (auto api = api_.lock()) {
        api->makeCurrent();
        api->DeleteTextures(1, &name_);
    }
}

}  // namespace yeb
