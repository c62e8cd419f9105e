/*
 * Draws sound as a grid of pixels, one spectrum for each column. AddRow windows the samples around
 * a column's moment, has Transform turn them into frequency bins, and gives each pixel the Colour
 * of the loudest bin in its band. Guide lines, ticks and the loop's start are then painted over
 * the finished columns. Each row is appended to rgb_, so the order of calls is the order from top
 * to bottom, and Write works out the picture's height from the bytes gathered so far.
 */
#include "tools/music/sonogram/SonogramPicture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

namespace ravelmoor {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kWindow = 4096;  // 93 ms: a sixteenth at 150 a minute is 100 ms
constexpr double kLowest = 30, kHighest = 16000;
constexpr double kQuietest = -100, kLoudest = -10;
// Pixels added under each row for the time ticks, on top of the row height asked for.
constexpr int kTickHeight = 4;

// In place, radix 2; `values` has a power of two entries.
void Transform(std::vector<std::complex<double>>& values) {
  const std::size_t n = values.size();
  // Puts the entries in bit-reversed order, which the in-place passes below need. j counts upwards
  // with its bits mirrored: for n = 8, i = 3 (011) meets j = 6 (110). Swapping only when i < j
  // keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(values[i], values[j]);
  }
  // Each pass joins neighbouring transforms of half the length into one of the full length, from
  // pairs up to all n entries.
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < length / 2; ++k, w *= turn) {
        // Both inputs are read before either is overwritten, as the results go back into the same
        // two places.
        const std::complex<double> even = values[start + k], odd = values[start + k + length / 2] * w;
        values[start + k] = even + odd;
        values[start + k + length / 2] = even - odd;
      }
    }
  }
}

// Black through purple and red to pale yellow: loudness reads as brightness. Twenty-four shades
// of 3.75 dB each keep the file small.
std::array<std::uint8_t, 3> Colour(double level) {
  // Rounds to steps of 1/24 of the 90 dB range: 0.51 becomes 12/24, which is 0.5.
  level = std::round(std::clamp(level, 0.0, 1.0) * 24) / 24;
  static constexpr std::array<std::array<double, 3>, 5> kStops = {
      {{0, 0, 4}, {60, 15, 110}, {180, 50, 90}, {245, 130, 20}, {252, 255, 160}}};
  const double at = std::clamp(level, 0.0, 1.0) * (kStops.size() - 1);
  // Stops at the last but one colour, so full level reads as low = 3 with t = 1 and never reaches
  // past the table.
  const auto low = std::min<std::size_t>(static_cast<std::size_t>(at), kStops.size() - 2);
  const double t = at - static_cast<double>(low);
  std::array<std::uint8_t, 3> colour{};
  for (int c = 0; c < 3; ++c) {
    colour[c] = static_cast<std::uint8_t>(std::lround(kStops[low][c] + t * (kStops[low + 1][c] - kStops[low][c])));
  }
  return colour;
}

}  // namespace

SonogramPicture::SonogramPicture(int width, int rowHeight) : width_(width), rowHeight_(rowHeight) {}

void SonogramPicture::AddRow(const std::vector<float>& stereo, long loopStart) {
  const long frames = static_cast<long>(stereo.size() / 2);
  const int height = rowHeight_ + kTickHeight;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width_ * height * 3), 0);
  std::vector<double> window(kWindow);
  double windowSum = 0;
  // A Hann window, fading to nothing at both ends so that the cut edges do not smear across the
  // spectrum. Its sum is kept to undo the loss of level.
  for (int i = 0; i < kWindow; ++i)
    windowSum += window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (kWindow - 1));
  std::vector<std::complex<double>> values(kWindow);
  std::vector<double> decibels(kWindow / 2);
  // About 10.77 Hz a bin.
  const double binHz = static_cast<double>(kSampleRate) / kWindow;
  // Checks no bounds: callers must keep x below width_ and y below height.
  const auto set = [&](int x, int y, std::array<std::uint8_t, 3> colour) {
    std::copy(colour.begin(), colour.end(), row.begin() + 3 * (static_cast<std::ptrdiff_t>(y) * width_ + x));
  };
  for (int x = 0; x < width_; ++x) {
    // The middle of the column's share of time: with 1,024,000 frames over 1024 pixels, column 0
    // is centred on frame 500.
    const long centre = static_cast<long>((x + 0.5) * static_cast<double>(frames) / width_);
    for (int i = 0; i < kWindow; ++i) {
      const long frame = centre - kWindow / 2 + i;
      // The window hangs over both ends of the sound; frames outside it count as silence.
      const double mono = frame >= 0 && frame < frames ? 0.5 * (stereo[2 * frame] + stereo[2 * frame + 1]) : 0.0;
      values[i] = mono * window[i];
    }
    Transform(values);
    for (int bin = 0; bin < kWindow / 2; ++bin) {
      // A real tone splits evenly between a bin and its mirror in the upper half, hence the 2;
      // with the division by windowSum a full-scale sine on a bin reads 0 dB. The floor keeps
      // log10 from zero.
      decibels[bin] = 20 * std::log10(std::max(1e-12, 2 * std::abs(values[bin]) / windowSum));
    }
    for (int y = 0; y < rowHeight_; ++y) {
      // Row y from the bottom covers its share of the octaves; the loudest bin in it shows.
      const auto hz = [&](double share) { return kLowest * std::pow(kHighest / kLowest, share); };
      const double from = hz(static_cast<double>(y) / rowHeight_) / binHz;
      const double to = hz(static_cast<double>(y + 1) / rowHeight_) / binHz;
      double loudest = kQuietest;
      // Low bands are narrower than a bin, so at least one is always looked at. With 200 pixels,
      // the bottom one spans bins 2.79 to 2.88 and shows bin 2, as does the one above it.
      const int first = static_cast<int>(from), last = std::max(first, static_cast<int>(to));
      for (int bin = first; bin <= last && bin < kWindow / 2; ++bin) loudest = std::max(loudest, decibels[bin]);
      set(x, rowHeight_ - 1 - y, Colour((loudest - kQuietest) / (kLoudest - kQuietest)));
    }
  }
  for (const double hz : {100.0, 1000.0, 10000.0}) {
    // The same octave scale as the pixels above: at 200 pixels, 1 kHz lies 0.558 of the way up,
    // which is y = 88.
    const int y = rowHeight_ - 1 - static_cast<int>(rowHeight_ * std::log(hz / kLowest) / std::log(kHighest / kLowest));
    for (int x = 0; x < width_; x += 2) set(x, y, {110, 110, 110});
  }
  const double pixelsPerSecond = width_ * static_cast<double>(kSampleRate) / static_cast<double>(frames);
  // A minute over 1024 pixels is about 17.07 pixels a second, so the ticks fall at x = 0, 170, 341
  // and so on.
  for (int second = 0; second * pixelsPerSecond < width_; second += 10) {
    const int x = static_cast<int>(second * pixelsPerSecond);
    for (int y = rowHeight_; y < height; ++y) set(x, y, {200, 200, 200});
  }
  if (loopStart >= 0) {
    const int x = static_cast<int>(static_cast<double>(loopStart) / static_cast<double>(frames) * width_);
    // The min keeps a loop start at or past the sound's end on the last column, not outside the
    // row.
    for (int y = 0; y < rowHeight_; y += 4) set(std::min(x, width_ - 1), y, {255, 255, 255});
  }
  rgb_.insert(rgb_.end(), row.begin(), row.end());
}

void SonogramPicture::Write(const std::filesystem::path& file) const {
  const int height = static_cast<int>(rgb_.size() / (3 * static_cast<std::size_t>(width_)));
  // A global of stb_image_write, so it also holds for any later PNG written by this process.
  stbi_write_png_compression_level = 9;
  if (stbi_write_png(file.c_str(), width_, height, 3, rgb_.data(), width_ * 3) == 0) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace ravelmoor
