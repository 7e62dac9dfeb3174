// Where the pictures and sounds the rules name stand in the catalogue's lists. The rules know them
// by number and nothing more; the program, which sees the catalogue as well, checks at build time
// that the catalogue holds them where these say.
#pragma once

namespace game::places {

// The animal faces: pair number n shows face n.
namespace kepek {
inline constexpr int Count = 25;
inline constexpr int Unicorn = 0;
} // namespace kepek

// The card backs.
namespace hatlapok {
inline constexpr int ShadedTree = 2;
} // namespace hatlapok

// The sounds a game plays.
namespace hangok {
inline constexpr int Turn = 0;
inline constexpr int Pair = 1;
inline constexpr int Unicorn = 2;
inline constexpr int HighScore = 3;
} // namespace hangok

} // namespace game::places
