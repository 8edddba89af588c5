// Reads a command line the same way for every command of the program:
// "--name value" and "--name=value" are one option, "--" ends the options
// (everything after it is an argument, even when it starts with a dash), and
// an argument is anything else. A name the command does not know is reported
// as unknown before any value is looked for, so "--bogus" at the end of a
// line says "unknown option --bogus", not that it needs a value.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace tinto {

class OptionReader {
 public:
  explicit OptionReader(std::span<const std::string> args) : args_(args) {}

  // Steps to the next option or argument; false when there is none left.
  bool Next() {
    while (next_ < args_.size()) {
      const std::string& word = args_[next_++];
      inlineValue_.reset();
      if (!afterDashes_ && word == "--") {
        afterDashes_ = true;
        continue;
      }
      if (afterDashes_ || word.size() < 2 || word[0] != '-') {
        positional_ = true;
        name_ = word;
        return true;
      }
      positional_ = false;
      const size_t equals = word.find('=');
      if (word.starts_with("--") && equals != std::string::npos) {
        name_ = word.substr(0, equals);
        inlineValue_ = word.substr(equals + 1);
      } else {
        name_ = word;
      }
      return true;
    }
    return false;
  }

  // True for an argument that is no option (see text()).
  bool positional() const { return positional_; }
  // The option's name ("--size" of "--size=540x960"), or the argument itself.
  const std::string& name() const { return name_; }
  const std::string& text() const { return name_; }

  // The current option's value: what follows '=', else the next word. False
  // with "--name needs a value" when there is none.
  bool Value(std::string& out, std::string& error) {
    if (inlineValue_) {
      out = *inlineValue_;
      inlineValue_.reset();
      return true;
    }
    if (next_ >= args_.size() || (!afterDashes_ && args_[next_] == "--")) {
      error = name_ + " needs a value";
      return false;
    }
    out = args_[next_++];
    return true;
  }

  // For an option that takes no value: false with "--name takes no value"
  // when one was given with '='.
  bool NoValue(std::string& error) const {
    if (!inlineValue_) return true;
    error = name_ + " takes no value";
    return false;
  }

 private:
  std::span<const std::string> args_;
  size_t next_ = 0;
  bool afterDashes_ = false;
  bool positional_ = false;
  std::string name_;
  std::optional<std::string> inlineValue_;
};

}  // namespace tinto
