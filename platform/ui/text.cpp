// Text geometry: generated from the font when an input changed, or set by
// the owner.
#include "platform/ui/text.h"

#include "platform/loop/host.h"
#include "platform/scene/node.h"

namespace tinto {

Font* Text::ResolveFont() const {
  if (font) return font;
  Host* h = host();
  return h && h->fonts ? h->fonts->Get(fontName) : nullptr;
}

bool Text::InputsChanged(Font* f) const {
  // The settings below are only comparable once a build has succeeded, so valid is tested first.
  // Color is left out because generated vertices use the same white each time.
  if (!built_.valid || built_.font != f || built_.text != text) return true;
  const TextLayoutSettings& s = built_.settings;
  return s.fontSize != fontSize || s.align != alignment || s.overflow != overflow ||
         s.lineSpacing != lineSpacing || s.letterSpacing != letterSpacing ||
         !(s.box == node()->rect.rect());
}

const TextGeometry& Text::geometry() {
  // Custom geometry returns before the font lookup, so it stays even when no font can be found.
  if (custom_ || !node()) return geometry_;
  Font* f = ResolveFont();
  if (!f) {
    // Clears once: later calls without a font find no vertices and no valid build, so the version
    // stays put and the renderer's cache holds.
    if (!geometry_.vertices.empty() || built_.valid) {
      geometry_.vertices.clear();
      geometry_.atlas = nullptr;
      built_.valid = false;
      ++version_;
    }
    return geometry_;
  }
  if (!InputsChanged(f)) return geometry_;

  TextLayoutSettings settings;
  settings.fontSize = fontSize;
  settings.box = node()->rect.rect();
  settings.align = alignment;
  settings.overflow = overflow;
  settings.lineSpacing = lineSpacing;
  settings.letterSpacing = letterSpacing;
  settings.color = Color::White();
  f->Layout(text, settings, geometry_);
  built_.valid = true;
  built_.font = f;
  built_.text = text;
  built_.settings = settings;
  ++version_;
  return geometry_;
}

void Text::SetGeometry(std::span<const TextVertex> vertices, TexturePtr atlas) {
  geometry_.vertices.assign(vertices.begin(), vertices.end());
  geometry_.atlas = std::move(atlas);
  geometry_.usedFontSize = fontSize;
  custom_ = true;
  built_.valid = false;
  ++version_;
}

void Text::ClearGeometry() {
  // The custom vertices stay in geometry_ until the next geometry() call, which lays out again
  // because valid is false, or empties them when there is no font.
  custom_ = false;
  built_.valid = false;
  ++version_;
}

float Text::preferredWidth() {
  Font* f = ResolveFont();
  return f ? f->MeasureWidth(text, fontSize) : 0.0f;
}

}  // namespace tinto
