/*
 * Writes three valid save streams as starting inputs for fuzzing the save decoder: prepared bytes
 * from the test support code, an encoded default save, and one with extra arrays and unusual
 * numbers.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persistence/SaveDataCodec.h"
#include "tests/support/SaveFixture.h"

namespace {

// Binary mode keeps the bytes unchanged on platforms that translate line ends.
void WriteSeed(const std::filesystem::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// SaveSeedCorpus FOLDER: writes a few valid save streams into FOLDER.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: SaveSeedCorpus FOLDER\n");
    return 2;
  }
  using ravelmoor::SaveData;
  using ravelmoor::SaveDataCodec;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  WriteSeed(folder, "hand-made", ravelmoor::testing::GoodSaveBytes());
  WriteSeed(folder, "fresh", SaveDataCodec::Encode(SaveData{}));
  SaveData full = ravelmoor::testing::GoodSaveData();
  full.activeAch = std::vector<bool>{false, true};
  full.selectedEnv = std::vector<bool>{true, false};
  full.enviornments = std::vector<bool>{};
  // Negative zero compares equal to zero but has different bits, and 1e-45f rounds to the smallest
  // subnormal float, so both exercise exact number encoding.
  full.currency = -0.0;
  full.highestScore = 1e-45f;
  WriteSeed(folder, "every-array", SaveDataCodec::Encode(full));
  return 0;
}
