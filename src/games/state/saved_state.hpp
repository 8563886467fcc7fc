#pragma once
// How the saved keys merge when two copies of the game write one saves file (and when a file is
// read late): the coin balance as a change on top of the stored balance, the ranking as one table
// of entries, the quiz questions seen as the union of both sets, the mute setting by its last
// writer. Levels opened and crossword words solved need no
// rule: a copy writes only the keys it changed, so what either copy opened stays open.
#include <cstdint>
#include <string>

#include "engine/log.hpp"
#include "engine/prefs.hpp"

namespace games {

// Registers the rules with the store the game plays on.
void registerSavedMerges(eng::Prefs& prefs);

// "Moedas" as this copy writes it: the file's balance plus what this copy earned and spent since it
// last read it, kept within 0 and the 32-bit maximum.
eng::PrefValues mergeCoins(const eng::MergeCase& c);

// "QuizVistas" as this copy writes it: the questions the file says were seen and those this copy
// showed, united.
eng::PrefValues mergeSeenQuestions(const eng::MergeCase& c);

// The player's record (statistics, flags, the streak) as this copy writes it, each key by its rule
// (progress::mergeRule).
eng::PrefValues mergeProgress(const eng::MergeCase& c);

// A level index read from the store under `key` for a game of `levels` levels: the stored index,
// or 0 (said once in the log) when it holds none in range, so a damaged save starts the game at
// its first level.
int32_t savedLevel(const eng::Prefs& prefs, eng::Log& log, const std::string& key, int levels);

}  // namespace games
