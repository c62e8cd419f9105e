#pragma once

#include <string>

namespace ravelmoor {

// A linked vertex and fragment shader pair. Needs a current GL context.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Returns false, with the compiler's or linker's words in `error`, when the sources fail.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  // The same, for a caller that keeps the handle itself: the linked program, or 0 with the words
  // in `error`. The caller deletes it.
  static unsigned Link(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  // -1 when the program has no such uniform (the compiler may drop unused ones).
  int Uniform(const char* name) const;
  unsigned Handle() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace ravelmoor
