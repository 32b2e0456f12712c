#pragma once

namespace vork::privacy_pages {

// The web pages behind the game's privacy and terms links. Placeholders on a reserved domain
// until the game has pages of its own.
inline constexpr const char* kAdvertising = "https://vork.example/privacy/adverts";
inline constexpr const char* kEngine = "https://vork.example/privacy/engine";
inline constexpr const char* kGame = "https://vork.example/privacy";
inline constexpr const char* kTerms = "https://vork.example/terms";

}  // namespace vork::privacy_pages
