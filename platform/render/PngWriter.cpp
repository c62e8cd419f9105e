#include "platform/render/PngWriter.h"

#include <stb/stb_image_write.h>

#include <cstdio>

namespace ravelmoor {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
  const int stride = width * 4;
  // Start at the top row and step backward through memory: the file's first row is the top.
  const std::uint8_t* top = rgba.data() + static_cast<std::size_t>(height - 1) * stride;
  // Encoded in memory and written here: stb's own file writer never sees a failed write or close.
  std::vector<std::uint8_t> png;
  const auto append = [](void* context, void* data, int size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    static_cast<std::vector<std::uint8_t>*>(context)->insert(static_cast<std::vector<std::uint8_t>*>(context)->end(),
                                                             bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, top, -stride) == 0) return false;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace ravelmoor
