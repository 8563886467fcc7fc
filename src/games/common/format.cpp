/*
 * Turns prize amounts and zero-based level indexes into the short texts players read, adding one
 * to the index in 64 bits.
 */
#include "format.hpp"

#include "engine/text.hpp"

namespace games {

std::string thousandsText(double p) { return eng::text::shortestDecimal(float(p / 1000.0)) + " MIL"; }

std::string prizeText(double p) {
    if (p < 1000) return eng::text::shortestDecimal(float(p));
    if (p < 1000000) return thousandsText(p);
    return "1 MILHÃO";
}

std::string levelCaption(int idNivel) { return "Nível " + eng::text::grouped(int64_t(idNivel) + 1); }

}  // namespace games
