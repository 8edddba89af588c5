// The check a component runs once at start over the references the screen
// configuration handed it. Every required reference left unset is logged as
// an error with the component's and the reference's name; an optional one
// left unset is logged as a debug line that says it is optional. The code
// that uses a reference may still skip it when it is null, but never
// silently: the check has said so at start.
//
//   WiringCheck check("PowerUpButton");
//   check.Required("image", image);
//   check.Optional("costText", costText);
//   return check.missing();
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tinto {

// A component whose references the screen configuration sets. It runs
// Validate() once at start; the wiring test asks every one in a built world.
class Wired {
 public:
  virtual ~Wired() = default;
  // Logs every reference left unset; returns the required ones, as "Owner.name".
  virtual std::vector<std::string> Validate() const = 0;
};

class WiringCheck {
 public:
  // The owner's name is kept as given (a literal): a check that finds
  // nothing missing allocates nothing.
  explicit WiringCheck(std::string_view owner) : owner_(owner) {}

  template <typename Reference>
  void Required(std::string_view name, const Reference& reference) {
    if (!reference) MissingRequired(name);
  }
  template <typename Reference>
  void Optional(std::string_view name, const Reference& reference) {
    if (!reference) MissingOptional(name);
  }

  // The required references left unset, as "Owner.name", in check order.
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  void MissingRequired(std::string_view name);
  void MissingOptional(std::string_view name);

  std::string_view owner_;
  std::vector<std::string> missing_;
};

}  // namespace tinto
