#include "platform/render/PngWriter.h"

#include <stb/stb_image_write.h>

namespace ravelmoor {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
  const int stride = width * 4;
  // Start at the top row and step backward through memory: the file's first row is the top.
  const std::uint8_t* top = rgba.data() + static_cast<std::size_t>(height - 1) * stride;
  return stbi_write_png(file.string().c_str(), width, height, 4, top, -stride) != 0;
}

}  // namespace ravelmoor
