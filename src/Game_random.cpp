// The game's random stream (MT19937), the player-id characters and the code and name checks.
#include <cmath>
#include <optional>
#include <random>

#include "Clock.h"
#include "Env.h"
#include "Game.h"
#include "Num.h"
#include "Random.h"

namespace orv {
namespace {

// std::mt19937 is the published generator: same constants, seeding routine and tempering.
static_assert(std::mt19937::state_size == Game::MT_N && std::mt19937::shift_size == Game::MT_M &&
              std::mt19937::xor_mask == Game::MATRIX_A);

std::optional<std::mt19937> objRnd;

std::mt19937& stream() {
    if (!objRnd) {
        // First use without a seed: the time in milliseconds, modulo 2^32.
        const plat::Clock* clock = plat::env().clock;
        int64_t ms = clock ? clock->nowMs() : 0;
        objRnd.emplace(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
    }
    return *objRnd;
}

// Byte length of the UTF-8 character at s[i]; a broken sequence counts one byte.
size_t charLen(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t need = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + need > s.size()) return 1;
    for (size_t k = 1; k < need; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return need;
}

template <class Fails>
std::optional<std::string> firstFailing(const std::string& text, Fails fails) {
    for (size_t i = 0; i < text.size();) {
        size_t n = charLen(text, i);
        std::string ch = text.substr(i, n);
        if (fails(ch)) return ch;
        i += n;
    }
    return std::nullopt;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

const std::vector<std::string>& Game::NG_CHARS() {
    static const std::vector<std::string> chars = [] {
        std::vector<std::string> v{"<", ">", ",", "&", "\\"};
        for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) v.push_back(utf8(c));
        v.insert(v.end(), {"?", "'", "\""});
        return v;
    }();
    return chars;
}

void Game::MersenneTwisterInitialize(double seed) {
    objRnd.emplace(static_cast<uint32_t>(num::toInt(seed)));
}

int32_t Game::MersenneTwisterGetInt32() {
    return static_cast<int32_t>(stream()());
}

int Game::getRandomPlus(int n) {
    return randomPlusOf(MersenneTwisterGetInt32(), n);
}

int Game::randomPlusOf(int32_t out, int n) {
    int64_t v = num::abs64(out);
    if (n == 0) return 0;
    // The sign follows v, so a negative n also gives 0 to -n - 1.
    return static_cast<int>(v % n);
}

std::vector<int> Game::shuffleOrder(int n) {
    const size_t len = static_cast<size_t>(n > 0 ? n : 0);
    std::vector<int> to(len, -1);
    // Free places counted in a Fenwick tree, so the p-th still-empty place is found in log n steps.
    std::vector<int> tree(len + 1, 0);
    for (size_t i = 1; i <= len; ++i) {
        tree[i] += 1;
        const size_t up = i + (i & (~i + 1));
        if (up <= len) tree[up] += tree[i];
    }
    size_t top = 1;
    while (top * 2 <= len) top *= 2;
    for (int k = n; k >= 1; --k) {
        int p = getRandomPlus(k);
        size_t pos = 0;
        for (size_t step = top; step > 0; step /= 2)
            if (pos + step <= len && tree[pos + step] <= p) {
                pos += step;
                p -= tree[pos];
            }
        // pos is the 0-based index of the chosen place.
        to[static_cast<size_t>(k - 1)] = static_cast<int>(pos);
        for (size_t i = pos + 1; i <= len; i += i & (~i + 1)) tree[i] -= 1;
    }
    return to;
}

std::string Game::makePswd(int n) {
    return makePswd(n, plat::uniformRandom());
}

std::string Game::makePswd(int n, plat::UniformRandom& r) {
    static constexpr size_t LEN = std::char_traits<char>::length(MOJI_PSWD);
    std::string s;
    for (int i = 0; i < n; ++i) {
        double d = std::floor(r.next() * static_cast<double>(LEN));
        // A source outside [0, 1) must not read past the alphabet.
        size_t ix = d >= 0 && d < static_cast<double>(LEN) ? static_cast<size_t>(d) : 0;
        s += MOJI_PSWD[ix];
    }
    return s;
}

std::optional<std::string> Game::checkPswd(const std::string& text) {
    static const std::string ok = MOJI_PSWD2;
    return firstFailing(text,
                        [](const std::string& ch) { return ch.size() != 1 || ok.find(ch[0]) == ok.npos; });
}

std::optional<std::string> Game::checkName(const std::string& text) {
    const auto& ng = NG_CHARS();
    return firstFailing(text, [&](const std::string& ch) {
        for (const std::string& c : ng)
            if (c == ch) return true;
        return false;
    });
}

}  // namespace orv
