/*
 * Checks the game's shader sources by handing them to the glslangValidator command and reading its
 * exit status and output. EveryShader gathers the sources, and the fixture's Validate puts a
 * profile's header on a body, writes it to a file in the test's own folder and runs the command on
 * it. One test expects the real shaders to pass under both profiles; the other expects bodies that
 * break ES rules to be refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/ShaderSources.h"
#include "platform/ui/UiPass.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using shaders::ShaderProfile;
using shaders::ShaderStage;

// Every shader the game builds: the renderer's and the interface's.
std::vector<shaders::ShaderSource> EveryShader() {
  std::vector<shaders::ShaderSource> all(shaders::kAll, shaders::kAll + shaders::kAllCount);
  all.push_back({"interface", ShaderStage::Vertex, UiPass::VertexSource()});
  all.push_back({"interface", ShaderStage::Fragment, UiPass::FragmentSource()});
  return all;
}

// Runs the reference compiler over shader bodies under a profile, one file per shader.
class ShaderProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("shaders"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  CommandRun Validate(const std::string& name, ShaderStage stage, const char* body, ShaderProfile profile) {
    // The validator takes the stage from the file's extension, so the vertex and fragment halves
    // of one program can share a name: "interface-es.vert" and "interface-es.frag".
    const std::filesystem::path file = folder_ / (name + (stage == ShaderStage::Vertex ? ".vert" : ".frag"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the command reads it.
    std::ofstream(file, std::ios::binary) << shaders::WithProfile(body, profile);
    return RunCommand("glslangValidator '" + file.string() + "'", folder_);
  }

  std::filesystem::path folder_;
};

TEST_F(ShaderProfileTest, EveryShaderIsValidGlslEs300AndGlsl330) {
  const std::vector<shaders::ShaderSource> all = EveryShader();
  // Six shaders come from kAll and two from UiPass. A shader added to kAll changes this count, and
  // a list that came back short cannot pass unnoticed.
  ASSERT_EQ(all.size(), 8u) << "lit, depth, sprite and interface, vertex and fragment";
  for (const shaders::ShaderSource& shader : all) {
    for (const auto& [profile, label] : {std::pair{ShaderProfile::Es300, "es"}, {ShaderProfile::Desktop330, "core"}}) {
      const std::string name = std::string(shader.program) + "-" + label;
      SCOPED_TRACE(name + (shader.stage == ShaderStage::Vertex ? " vertex" : " fragment"));
      const CommandRun run = Validate(name, shader.stage, shader.body, profile);
      // Shells report 127 for a command they cannot find. Stopping here gives one clear message
      // instead of a failure for each shader and profile.
      ASSERT_NE(run.exitStatus, 127) << "glslangValidator is missing: install glslang-tools";
      EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
      EXPECT_THAT(run.out, ::testing::Not(::testing::HasSubstr("ERROR")));
    }
  }
}

// What a phone would refuse is caught: ES has no default float precision in fragment shaders,
// and no texture2D.
TEST_F(ShaderProfileTest, ShadersBreakingEsRulesFail) {
  // The second body declares a float precision, so that texture2D is what breaks the rules there
  // and not the missing precision of the first.
  const char* const notEs[] = {
      "uniform float uLevel;\nout vec4 colour;\nvoid main() { colour = vec4(uLevel); }\n",
      "precision mediump float;\nuniform sampler2D uPicture;\nout vec4 colour;\n"
      "void main() { colour = texture2D(uPicture, vec2(0.5)); }\n",
  };
  int index = 0;
  for (const char* body : notEs) {
    SCOPED_TRACE(body);
    const std::string name = "not-es-" + std::to_string(index++);
    EXPECT_NE(Validate(name, ShaderStage::Fragment, body, ShaderProfile::Es300).exitStatus, 0);
  }
}

}  // namespace
}  // namespace ravelmoor::testing
