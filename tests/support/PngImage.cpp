/*
 * Decodes a PNG file into an owned RGBA buffer through stb_image, whose implementation is compiled
 * here with only its PNG decoder.
 */
#include "tests/support/PngImage.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace ravelmoor::testing {

PngImage PngImage::Read(const std::filesystem::path& file) {
  PngImage image;
  int channels = 0;
  // The final 4 forces RGBA output whatever the file holds, so the byte count below uses 4, not
  // `channels`.
  stbi_uc* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
  if (!pixels) return {};
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace ravelmoor::testing
