// Confetti: the burst's pieces and their flight; see confetti.h.
#include "game/confetti.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/image.h"

namespace tinto {

namespace {

// The last part of the flight in which the pieces fade out.
constexpr float kFadeShare = 0.3f;

}  // namespace

void Confetti::BurstUnder(Node* burstTemplate, Node* parent) {
  if (!burstTemplate || !parent) return;
  Node* burst = Instantiate(burstTemplate, parent);
  // Placed among its siblings while still inactive, as the template is, so activation comes last
  // and starts the burst in its final place.
  burst->SetSiblingIndex(100);
  burst->SetActive(true);
}

float Confetti::Random01() {
  // xorshift32; the seed keeps a burst reproducible in screenshots.
  state_ ^= state_ << 13;
  // The low 24 bits over 2 to the 24th fit a float exactly, giving 0 up to but not including 1.
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return float(state_ & 0xFFFFFF) / float(0x1000000);
}

void Confetti::Start() {
  // Xorshift never leaves zero, so a zero seed is replaced by 1.
  state_ = seed ? seed : 1;
  pieces_.clear();
  pieces_.reserve(size_t(std::max(pieceCount, 0)));
  for (int i = 0; i < pieceCount; ++i) {
    Piece piece;
    piece.node = node()->CreateChild("piece");
    piece.node->rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, pieceSize);
    piece.image = piece.node->AddComponent<Image>();
    piece.image->sprite = sprite;
    piece.image->raycastTarget = false;
    piece.color = colors.empty() ? Color::White() : colors[size_t(i) % colors.size()];
    piece.image->color = piece.color;
    // The angle is measured from straight up, from -spread to +spread, hence sine for x and cosine
    // for y.
    const float angle = (Random01() * 2.0f - 1.0f) * spread;
    const float speed = minSpeed + (maxSpeed - minSpeed) * Random01();
    piece.velocity = {std::sin(angle) * speed, std::cos(angle) * speed};
    piece.flutterPhase = Random01() * 6.2832f;
    piece.flutterSpeed = 6.0f + 10.0f * Random01();
    pieces_.push_back(piece);
  }
}

void Confetti::OnDisable() {
  // An empty list means Start has made no pieces yet, so a waiting copy survives being disabled.
  if (destroyWhenDone && !pieces_.empty() && !node()->destroyed()) node()->Destroy();
}

void Confetti::Update() {
  const float dt = host() ? host()->deltaTime() : 0.0f;
  elapsed_ += dt;
  if (elapsed_ >= durationSeconds) {
    if (destroyWhenDone) {
      node()->Destroy();
    } else {
      for (Piece& piece : pieces_) piece.node->SetActive(false);
    }
    return;
  }
  // Scaling by elapsed time keeps the drag independent of the frame rate: two half-second steps
  // keep about 0.59 each, together 0.35.
  const float keep = std::pow(drag, dt);
  // With 2.4 seconds the fade starts at 1.68, and alpha is 0.5 at 2.04.
  const float fadeStart = durationSeconds * (1.0f - kFadeShare);
  const float alpha =
      elapsed_ < fadeStart ? 1.0f : 1.0f - (elapsed_ - fadeStart) / (durationSeconds - fadeStart);
  for (Piece& piece : pieces_) {
    piece.velocity.y -= gravity * dt;
    piece.velocity = piece.velocity * keep;
    piece.position = piece.position + piece.velocity * dt;
    piece.flutterPhase += piece.flutterSpeed * dt;
    piece.node->rect.anchoredPosition = piece.position;
    // The cosine runs from 1 to -1, so the piece narrows, mirrors and widens again.
    piece.node->localScale = {std::cos(piece.flutterPhase), 1.0f, 1.0f};
    piece.image->color = piece.color.WithAlpha(piece.color.a * std::clamp(alpha, 0.0f, 1.0f));
  }
}

}  // namespace tinto
