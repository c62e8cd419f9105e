/*
 * Encodes interleaved float samples into an Ogg Vorbis file in a single call. Samples go to
 * libvorbis in chunks, come back as blocks and then packets, and libogg gathers the packets into
 * pages for the file. Everything is written to a ".partial" file that is renamed at the end, so a
 * failure before that leaves an existing file at `path` untouched.
 */
#include "tools/music/VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace ravelmoor {

void VorbisWriter::Write(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels,
                         int sampleRate, float quality, std::uint32_t serial,
                         const std::vector<std::pair<std::string, std::string>>& comments) {
  const std::filesystem::path partial = path.string() + ".partial";
  std::ofstream file(partial, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot write " + partial.string());

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
    // These are C structs without destructors, so `info` has to be released by hand before
    // throwing.
    vorbis_info_clear(&info);
    throw std::runtime_error("libvorbis refuses " + std::to_string(channels) + " channels at " +
                             std::to_string(sampleRate) + " Hz, quality " + std::to_string(quality));
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (const auto& [name, value] : comments) vorbis_comment_add_tag(&comment, name.c_str(), value.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));

  ogg_page page;
  // A page points into memory owned by the stream, so it must be written before the next libogg
  // call on that stream.
  const auto writePage = [&] {
    file.write(reinterpret_cast<const char*>(page.header), page.header_len);
    file.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  ogg_packet header, headerComments, headerCodebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComments, &headerCodebooks);
  // A decoder expects the three headers in this order. Flushing after them ends their page, so the
  // audio starts on a fresh one as Ogg Vorbis requires.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComments);
  ogg_stream_packetin(&stream, &headerCodebooks);
  while (ogg_stream_flush(&stream, &page) != 0) writePage();

  const long frames = static_cast<long>(interleaved.size()) / channels;
  constexpr long kChunk = 4096;
  bool ended = false, toldEnd = false;
  // For 10000 frames the passes take 4096, 4096 and 1808, then one with nothing left announces the
  // end.
  for (long at = 0; !ended;) {
    const long count = std::min(kChunk, frames - at);
    if (count > 0) {
      // libvorbis wants one array a channel, so the samples are de-interleaved: in stereo, frame 5
      // of channel 1 is sample 11.
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (long i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = interleaved[static_cast<std::size_t>((at + i) * channels + c)];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      at += count;
    } else if (!toldEnd) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the sound
      toldEnd = true;
    } else {
      while (ogg_stream_flush(&stream, &page) != 0) writePage();
      // Reached when the end was announced but no closing page appeared; without it the loop would
      // never finish.
      break;
    }
    // A chunk may yield no block or several, since libvorbis looks ahead before it settles a
    // block's size.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here because the bitrate manager hands them out below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          writePage();
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }

  // `info` goes last, as the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  file.close();
  // Stream errors stick, so this one check after closing covers every write above, such as on a
  // full disk.
  if (!file) throw std::runtime_error("cannot write " + partial.string());
  std::error_code moved;
  std::filesystem::rename(partial, path, moved);
  if (moved)
    throw std::runtime_error("cannot move " + partial.string() + " to " + path.string() + ": " + moved.message());
}

}  // namespace ravelmoor
