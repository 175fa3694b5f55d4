#pragma once
// A texture on the device: a full chain of levels, each half the size of the one before, shared by reference.
#include <cstdint>
#include <memory>

#include "platform/image.h"

namespace yeb {

struct GlApi;

class Texture {
  public:
    // Uploads image and a chain of levels made by point sampling (every other texel). The current context is
    // the one of api. Raises an error when the device cannot hold the picture.
    Texture(std::shared_ptr<const GlApi> api, const Image& image, int maxSize);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int levels() const { return levels_; }
    std::uint32_t glName() const { return name_; }

  private:
    // The device may go before its last texture; the texture then has nothing left to free.
    std::weak_ptr<const GlApi> api_;
    std::uint32_t name_ = 0;
    int width_ = 0, height_ = 0, levels_ = 0;
};

using TextureRef = std::shared_ptr<Texture>;

// The next level of a chain: half the size (at least 1), each texel the top-left one of its 2 x 2 block.
Image halveByPointSampling(const Image& image);

}  // namespace yeb
