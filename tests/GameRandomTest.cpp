// The game's random stream, shuffles, player-id characters and the code and name checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Random.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// Collects successive draws below n from the game's one shared stream, so the result depends on
// the last seeding and on every draw since.
std::vector<int> draws(int n, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(Game::getRandomPlus(n));
    return v;
}

TEST(GameRandom, PublishedVectorsReadAsSignedAndMadeAbsolute) {
    Game::MersenneTwisterInitialize(5489);
    EXPECT_EQ(Game::MersenneTwisterGetInt32(), -795755684);  // 3499211612 read as signed
    EXPECT_EQ(Game::MersenneTwisterGetInt32(), 581869302);
    EXPECT_EQ(Game::MersenneTwisterGetInt32(), -404620562);
    Game::MersenneTwisterInitialize(5489);
    // The sign is dropped before the remainder is taken: -795755684 gives 84, 581869302 gives 2
    // and -404620562 gives 62.
    EXPECT_EQ(draws(100, 3), (std::vector<int>{84, 2, 62}));
    Game::MersenneTwisterInitialize(1);
    EXPECT_EQ(draws(100, 3), (std::vector<int>{45, 57, 72}));
    Game::MersenneTwisterInitialize(1);
    EXPECT_EQ(draws(6, 3), (std::vector<int>{1, 5, 4}));
}

TEST(GameRandom, ReseedingRepeatsAcrossBlockBoundaries) {
    Game::MersenneTwisterInitialize(42);
    // The generator makes its numbers in blocks of 624, so 1500 draws cross two block changes, and
    // the reseeding below happens in the middle of a block.
    std::vector<int> a = draws(1000, 1500);
    Game::MersenneTwisterInitialize(42);
    EXPECT_EQ(draws(1000, 1500), a);
}

TEST(GameRandom, SeedsAreCutToWholeNumbersModulo2To32) {
    // Each seed is paired with the unsigned 32-bit seed it must equal. Fractions are cut toward
    // zero, so -1.9 counts as -1, and whole numbers wrap, so 4294967303 counts as 7. Casting such
    // doubles directly is undefined in C++, hence the need for a rule, with zero for NaN and
    // infinity.
    struct Case {
        double seed;
        uint32_t same;
    } cases[] = {{-1, 4294967295u},
                 {1.9, 1},
                 {-1.9, 4294967295u},
                 {4294967296.0 + 7, 7},
                 {1e20, static_cast<uint32_t>(std::fmod(1e20, 4294967296.0))},
                 {NAN, 0},
                 {INFINITY, 0}};
    for (const Case& c : cases) {
        Game::MersenneTwisterInitialize(c.seed);
        // The standard library's generator uses the same algorithm and serves as an independent
        // reference.
        std::mt19937 ref(c.same);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Game::MersenneTwisterGetInt32(), static_cast<int32_t>(ref())) << c.seed;
    }
}

TEST(GameRandom, EdgeValuesOfNAndOfTheOutput) {
    // The absolute value of INT_MIN does not fit in 32 bits, so it has to be taken in a wider
    // type: 2147483648 leaves 48 for 100, 1 for INT_MAX and 0 for INT_MIN.
    EXPECT_EQ(Game::randomPlusOf(INT_MIN, 100), 48);  // 2^31 mod 100
    EXPECT_EQ(Game::randomPlusOf(INT_MIN, INT_MAX), 1);
    EXPECT_EQ(Game::randomPlusOf(INT_MIN, INT_MIN), 0);
    EXPECT_EQ(Game::randomPlusOf(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(Game::randomPlusOf(-7, 5), 2);
    EXPECT_EQ(Game::randomPlusOf(-7, -5), 2);  // a negative n gives 0 to -n - 1
    // Zero has no remainder, so it is answered with 0 and not divided by.
    EXPECT_EQ(Game::randomPlusOf(12345, 0), 0);

    // Every call uses exactly one output, whatever n is.
    Game::MersenneTwisterInitialize(1);
    // Even the calls whose answer is known in advance use up an output. Skipping it would shift
    // every later number of a seeded run.
    EXPECT_EQ(Game::getRandomPlus(0), 0);
    EXPECT_EQ(Game::getRandomPlus(1), 0);
    for (int i = 0; i < 200; ++i) {
        int v = Game::getRandomPlus(-6);
        EXPECT_TRUE(v >= 0 && v < 6) << v;
    }
    std::mt19937 ref(1);
    // One call with 0, one with 1 and 200 with -6 make 202 outputs.
    ref.discard(202);
    EXPECT_EQ(Game::MersenneTwisterGetInt32(), static_cast<int32_t>(ref()));
}

TEST(GameRandom, ShuffleUsesExactlyOneDrawPerItem) {
    Game::MersenneTwisterInitialize(1);
    // k = 3: 1791095845 % 3 = 1, so "c" takes position 1; k = 2: 1 picks the second free (2); "a" is left 0.
    std::vector<std::string> in{"a", "b", "c"};
    EXPECT_EQ(Game::shuffle(in), (std::vector<std::string>{"a", "c", "b"}));
    // The caller's list is left in its order; the result is a new one.
    EXPECT_EQ(in, (std::vector<std::string>{"a", "b", "c"}));
    std::mt19937 ref(1);
    ref.discard(3);
    EXPECT_EQ(Game::MersenneTwisterGetInt32(), static_cast<int32_t>(ref()));

    Game::MersenneTwisterInitialize(9);
    // No items means no draw, and a single item still uses one although it has nowhere else to go.
    // The reference below therefore skips exactly one output.
    EXPECT_TRUE(Game::shuffle(std::vector<int>{}).empty());
    EXPECT_EQ(Game::shuffle(std::vector<int>{7}), std::vector<int>{7});
    std::mt19937 ref9(9);
    ref9.discard(1);
    EXPECT_EQ(Game::MersenneTwisterGetInt32(), static_cast<int32_t>(ref9()));

    // Items equal to each other or to "empty" values are kept: positions are tracked apart.
    std::vector<int> many{0, 0, -1, 5, 5, 0, 9};
    std::vector<int> out = Game::shuffle(many);
    std::sort(out.begin(), out.end());
    std::sort(many.begin(), many.end());
    EXPECT_EQ(out, many);
}

TEST(GameRandom, LongShufflesPutEachItemIntoTheDrawnFreePlace) {
    // The rule read plainly: the k-th item from the end goes to the draw's still-empty place.
    for (int n : {2, 5, 64, 65, 300}) {
        // Entry i of the order is the place that item i moves to. The plain search below is slow
        // but easy to check, and the two must agree for every item.
        Game::MersenneTwisterInitialize(n);
        std::vector<int> got = Game::shuffleOrder(n);
        std::mt19937 ref(static_cast<uint32_t>(n));
        std::vector<bool> taken(static_cast<size_t>(n), false);
        for (int k = n; k >= 1; --k) {
            int p = Game::randomPlusOf(static_cast<int32_t>(ref()), k), pos = 0;
            // p counts down on free places alone, because the second condition is not evaluated
            // for a taken one. The search ends, since k places are free and p is below k.
            for (;; ++pos)
                if (!taken[static_cast<size_t>(pos)] && p-- == 0) break;
            taken[static_cast<size_t>(pos)] = true;
            ASSERT_EQ(got[static_cast<size_t>(k - 1)], pos) << n << " " << k;
        }
    }
}

// Hands out the listed values in a circle. The list must be filled before the first call, because
// the index is taken modulo its size.
struct Fixed : plat::UniformRandom {
    std::vector<double> v;
    size_t i = 0;
    double next() override { return v.at(i++ % v.size()); }
};

TEST(GameRandom, PlayerIdCharactersComeFromTheUniformSourceNotTheStream) {
    Fixed src;
    // Each value is multiplied by the 64 characters and cut: 0 gives "a", 0.999999999 gives index
    // 63, "-", then 62 is "." and 26 is "A". The last three are outside 0 to 1 and fall back to
    // "a".
    src.v = {0, 0.999999999, 62.0 / 64, 26.0 / 64, 1.0, -0.5, NAN};
    plat::env().uniform = &src;
    Game::MersenneTwisterInitialize(5489);
    EXPECT_EQ(Game::makePswd(7), "a-.Aaaa");  // out-of-range draws never read past the alphabet
    // 84 is the first draw after seed 5489, so making the id used no output of the stream.
    EXPECT_EQ(Game::getRandomPlus(100), 84);  // the stream was not touched
    EXPECT_EQ(Game::makePswd(0), "");
    EXPECT_EQ(Game::makePswd(-3), "");
    // The environment holds a plain pointer to a local object, so it is cleared before that object
    // ends. Ids are then made from the default source.
    plat::env().uniform = nullptr;

    const std::string alphabet = Game::MOJI_PSWD;
    ASSERT_EQ(alphabet.size(), 64u);
    std::string id = Game::makePswd(8);
    ASSERT_EQ(id.size(), 8u);
    for (char c : id) EXPECT_NE(alphabet.find(c), std::string::npos) << c;
}

TEST(GameRandom, CodeAndNameChecksAnswerTheFirstFailingCharacter) {
    EXPECT_EQ(std::string(Game::MOJI_PSWD2).size(), 62u);
    // The answer is the offending character itself, so a message can show it, and nullopt means
    // that the text is accepted. An empty text has nothing to object to.
    EXPECT_EQ(Game::checkPswd("abc-9"), "-");
    EXPECT_EQ(Game::checkPswd("aZ09.x"), ".");
    EXPECT_EQ(Game::checkPswd("ab\xE3\x81\x82"), "\xE3\x81\x82");  // a whole character, not a byte
    // A byte that starts no valid character is returned alone, so broken UTF-8 is refused without
    // reading past it.
    EXPECT_EQ(Game::checkPswd("ab\xFFz"), "\xFF");
    EXPECT_EQ(Game::checkPswd("AZaz09"), std::nullopt);
    EXPECT_EQ(Game::checkPswd(""), std::nullopt);

    const auto& ng = Game::NG_CHARS();
    // The eight ASCII marks tried below and the 63 characters from U+FF61 to U+FF9F add up to 71.
    EXPECT_EQ(ng.size(), 71u);
    EXPECT_EQ(Game::checkName("Hero?"), "?");
    EXPECT_EQ(Game::checkName("ab\xEF\xBD\xB1z"), "\xEF\xBD\xB1");         // half-width katakana A, U+FF71
    EXPECT_EQ(Game::checkName("\xEF\xBD\xA1"), "\xEF\xBD\xA1");            // U+FF61, first of the range
    EXPECT_EQ(Game::checkName("x\xEF\xBE\x9F"), "\xEF\xBE\x9F");           // U+FF9F, last of the range
    EXPECT_EQ(Game::checkName("\xEF\xBE\xA0"), std::nullopt);              // U+FFA0 is allowed
    EXPECT_EQ(Game::checkName("\xE3\x82\xA2\xE3\x83\xAB"), std::nullopt);  // full-width katakana
    // A second forbidden character follows each one, so the check must stop at the first it meets.
    for (const char* bad : {"<", ">", ",", "&", "\\", "'", "\""})
        EXPECT_EQ(Game::checkName(std::string("ok") + bad + "<"), bad);
    EXPECT_EQ(Game::checkName(""), std::nullopt);
}

TEST(MainStep, WindowEdgesDrawNothingAndTheMiddleDrawsOnce) {
    test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
    // With target 100 and 20 percent the window is 80 to 120: 79 is below it and fails, 120 has
    // reached its end and succeeds. For target 5 and 10 percent the margin is cut to 0, so the
    // answer flips exactly at 5.
    struct Case {
        int now, target, percent;
        bool result;
    } edges[] = {{79, 100, 20, false},
                 {120, 100, 20, true},
                 {5, 5, 10, true},
                 {4, 5, 10, false},
                 {INT_MIN, INT_MIN, 100, false},
                 {0, -10, 50, true},
                 {INT_MAX, INT_MIN, 100, true}};
    for (const Case& c : edges) {
        Game::MersenneTwisterInitialize(3);
        EXPECT_EQ(Main::isOkStep(c.now, c.target, c.percent), c.result) << c.now << " " << c.target;
        // Right after seeding, the next output must be the reference's first one. An edge case
        // that drew a number would change all later results of a seeded run.
        std::mt19937 ref(3);
        EXPECT_EQ(Game::MersenneTwisterGetInt32(), static_cast<int32_t>(ref())) << "drew a number";
    }
    // isOkStep(100, 100, 20): d = 20, p = 50; true exactly when the draw is below 50.
    fd.host().traces.clear();
    for (uint32_t seed = 0; seed < 20; ++seed) {
        // The stream is seeded twice with the same value: once to see the draw, once to let
        // isOkStep() use the very same one.
        Game::MersenneTwisterInitialize(seed);
        int draw = Game::getRandomPlus(100);
        Game::MersenneTwisterInitialize(seed);
        EXPECT_EQ(Main::isOkStep(100, 100, 20), 50 > draw);
    }
    // Products are taken in 64 bits: d = INT_MAX, p = 49.
    Game::MersenneTwisterInitialize(8);
    // The same double seeding as above. INT_MAX times 100 does not fit in 32 bits, so a narrower
    // product would give another chance than 49.
    int draw = Game::getRandomPlus(100);
    Game::MersenneTwisterInitialize(8);
    EXPECT_EQ(Main::isOkStep(INT_MAX, INT_MAX, 100), 49 > draw);
    ASSERT_FALSE(fd.host().traces.empty());
    EXPECT_EQ(fd.host().traces[0], "Main#isOkStep now=100 area=100 par=20 d=20 p=50");
}

}  // namespace
}  // namespace orv
