#pragma once
// The five games, by name rather than by a number the reader must know. The menu's controls carry
// the games' numbers in their names (`SelectGame(1)` is the crossword), so the number of each game
// stays what it has always been; everything else says which game it means.
#include <array>
#include <cstddef>
#include <optional>

namespace games {

enum class GameId { Columns = 0, Crossword = 1, Quiz = 2, Verse = 3, WordSearch = 4 };

inline constexpr std::array<GameId, 5> kGames{GameId::Columns, GameId::Crossword, GameId::Quiz, GameId::Verse,
                                              GameId::WordSearch};

// The game a menu control's number names, or nothing for a number that names none.
constexpr std::optional<GameId> gameFromNumber(int n) {
    if (n < 0 || n >= int(kGames.size())) return std::nullopt;
    return kGames[std::size_t(n)];
}
constexpr int gameNumber(GameId g) { return int(g); }

// The scene that plays the game.
constexpr const char* sceneOf(GameId g) {
    switch (g) {
    case GameId::Columns: return "TypeShift";
    case GameId::Crossword: return "Crossword";
    case GameId::Quiz: return "Quiz";
    case GameId::Verse: return "Complete";
    case GameId::WordSearch: return "WordSearch";
    }
    return "";
}

// The prefix of the keys that open a game's levels in the menu ("Crossword" + k), or null for a
// game without a level list.
constexpr const char* openLevelPrefix(GameId g) {
    switch (g) {
    case GameId::Columns: return "TypeShift";
    case GameId::Crossword: return "Crossword";
    case GameId::Verse: return "NivelComplete";
    default: return nullptr;
    }
}

// One value for each game, looked up by the game.
template <class T>
struct PerGame {
    std::array<T, kGames.size()> values{};
    constexpr T& operator[](GameId g) { return values[std::size_t(g)]; }
    constexpr const T& operator[](GameId g) const { return values[std::size_t(g)]; }
};

}  // namespace games
