// Sound effects and music, synthesised and encoded as MP3 (22050 Hz mono, constant bit rate, no
// tags, no info frame), so the same build always writes the same bytes.
//
// Effects by sound number: 0 confirm chime, 1 menu cursor, 4 item fanfare, 5 cancel, 6 recruit,
// 7 decide, 8 hit, 9 fire, 10 water, 11 critical hit, 12 spell, 13 level up, 15 battle start,
// 16 wind, 17 light, 19 dark and poison, 20 drain, 21 heal, 22 silence, 25 summon, 26 warp,
// 27 ice, 28 earth, 29 thunder, 30 victory.
// Music by music number: 0 title, 1 dungeon, 2 town, 3 battle, 4 field, 5 boss; each 24-29 s and
// ending where it began, so the restart on completion loops cleanly.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Art.h"
#include "AssetNames.h"
#include "Sheets.h"

namespace orv::mkart {

namespace {

// Samples per second, for synthesis and for both sides of the encoder, so nothing is resampled.
// Times in seconds are multiplied by it to get sample positions.
constexpr int RATE = 22050;
using Wave = std::vector<float>;

// Twelve semitones double the frequency and note 69 is 440 Hz, so 81 gives 880 Hz and 57 gives 220
// Hz.
double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Oscillators take a phase in cycles.
double square(double ph, double duty = 0.5) {
    // Only the fraction of the phase counts, so ph may keep growing but must not be negative. duty
    // is the share of the cycle spent at +1: 0.25 gives one quarter high and three quarters low.
    return std::fmod(ph, 1.0) < duty ? 1.0 : -1.0;
}
// Rises from -1 at the start of the cycle to 1 at its middle and falls back, passing 0 at a
// quarter.
double triangle(double ph) {
    double f = std::fmod(ph, 1.0);
    return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}
double sine(double ph) {
    return std::sin(2 * M_PI * ph);
}

// A noise source whose values do not depend on the library.
class Noise {
public:
    explicit Noise(uint64_t seed) : r_(seed) {}
    // Stretches a value between 0 and 1 to between -1 and 1, so the noise swings around zero like
    // the oscillators do.
    double next() { return r_.unit() * 2 - 1; }

private:
    Rng r_;
};

// Mixes one note into w, lengthening the buffer with silence if the note runs past its end. Times
// are in seconds and the pitch slides from hz0 to hz1; both must be above zero, as must attack and
// release, which are divisors. Shape 0 is a square, 1 a triangle, 2 a sine, and other values a
// narrow 25% pulse.
void addTone(Wave& w, double t0, double dur, double hz0, double hz1, double vol, int shape,
             double attack = 0.005, double release = 0.05, double vibrato = 0) {
    int s0 = int(t0 * RATE), n = int(dur * RATE);
    if (s0 + n > int(w.size())) w.resize(size_t(s0 + n), 0.f);
    double ph = 0, hz = hz0;
    // The ratio applied to the pitch after each sample, so equal times cover equal musical
    // intervals: a slide from 440 to 880 Hz passes about 622 Hz halfway, not 660. max keeps a note
    // of zero samples from dividing by zero.
    const double glide = std::pow(hz1 / hz0, 1.0 / std::max(1, n));
    for (int i = 0; i < n; ++i) {
        double t = double(i) / RATE;
        // The phase is summed step by step rather than computed as hz * t, which would make the
        // wave jump whenever the pitch changes. vibrato is a fraction of the pitch, swung 5.5
        // times a second: 0.01 moves it 1% either way.
        ph += (vibrato != 0 ? hz * (1 + vibrato * std::sin(2 * M_PI * 5.5 * t)) : hz) / RATE;
        hz *= glide;
        // Two ramps multiplied: up from 0 over attack, down to 0 over release. They keep the note
        // from starting or stopping with a click. If the note is shorter than both together they
        // overlap and full volume is not reached.
        double env = std::min(1.0, t / attack) * std::min(1.0, (dur - t) / release);
        double v = shape == 0   ? square(ph)
                   : shape == 1 ? triangle(ph)
                   : shape == 2 ? sine(ph)
                                : square(ph, 0.25);
        // Added, not assigned, so overlapping notes mix. Sums may pass 1 here; encodeMp3 scales
        // the finished wave.
        w[size_t(s0 + i)] += float(v * env * vol);
    }
}

// The noise counterpart of addTone, growing and mixing into w in the same way. A higher decay dies
// away faster: at 28 about 6% is left after 0.1 s. smooth runs from 0 for raw noise to just under
// 1 for a dull rumble; at 1 the output would stay silent. The same seed repeats the same noise.
void addNoise(Wave& w, double t0, double dur, double vol, double decay, uint64_t seed, double smooth = 0) {
    int s0 = int(t0 * RATE), n = int(dur * RATE);
    if (s0 + n > int(w.size())) w.resize(size_t(s0 + n), 0.f);
    Noise ns(seed);
    double prev = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / RATE;
        double v = ns.next();
        prev = prev * smooth + v * (1 - smooth);  // one-pole low pass for duller noise
        // The 2 ms ramp softens the onset, since the exponential alone would begin at full level.
        double env = std::exp(-t * decay) * std::min(1.0, t / 0.002);
        w[size_t(s0 + i)] += float(prev * env * vol);
    }
}

// Starts a note every step seconds, each lasting 1.6 steps and fading over its last full step, so
// neighbours overlap. With step 0.07 a note lasts 0.112 s and begins to fade at 0.042 s, before
// the next one enters at 0.07 s.
void arpeggio(Wave& w, double t0, std::initializer_list<int> notes, double step, double vol, int shape) {
    double t = t0;
    for (int n : notes) {
        addTone(w, t, step * 1.6, noteHz(n), noteHz(n), vol, shape, 0.004, step);
        t += step;
    }
}

// Effects ---------------------------------------------------------------------------------------------

Wave effect(int no) {
    // Starts empty; addTone and addNoise grow it, so the effect lasts until its latest layer ends.
    // Layers may be added in any order because they are summed.
    Wave w;
    switch (no) {
        case 0:
            arpeggio(w, 0, {76, 83}, 0.07, 0.35, 3);
            break;
        case 1:
            addTone(w, 0, 0.045, 1320, 1320, 0.3, 3, 0.002, 0.02);
            break;
        case 4:
            arpeggio(w, 0, {72, 76, 79, 84, 88}, 0.07, 0.3, 0);
            break;
        case 5:
            arpeggio(w, 0, {79, 72}, 0.06, 0.35, 3);
            break;
        case 6:
            arpeggio(w, 0, {67, 71, 74, 79}, 0.09, 0.3, 3);
            // Starts where the first run's four steps of 0.09 s end; its own four steps of 0.06 s
            // lead to the held note at 0.6 s.
            arpeggio(w, 0.36, {79, 83, 86, 91}, 0.06, 0.22, 1);
            addTone(w, 0.6, 0.4, noteHz(91), noteHz(91), 0.15, 2, 0.01, 0.3);
            break;
        case 7:
            arpeggio(w, 0, {84, 91}, 0.05, 0.3, 3);
            break;
        case 8:
            addNoise(w, 0, 0.18, 0.7, 28, 8, 0.3);
            addTone(w, 0, 0.12, 160, 60, 0.5, 1, 0.002, 0.08);
            break;
        case 9:
            addNoise(w, 0, 0.6, 0.5, 5, 9, 0.6);
            // Eight short crackles over the roar, each with its own seed so that they do not sound
            // identical.
            for (int k = 0; k < 8; ++k) addNoise(w, 0.05 + k * 0.06, 0.03, 0.35, 60, 90 + k, 0.1);
            addTone(w, 0, 0.5, 200, 90, 0.25, 1, 0.01, 0.3);
            break;
        case 10:
            // Water: a splash, then droplets falling in pitch.
            addNoise(w, 0, 0.35, 0.5, 9, 10, 0.75);
            for (int k = 0; k < 5; ++k)
                addTone(w, 0.06 + k * 0.07, 0.06, noteHz(88 - k * 3), noteHz(80 - k * 3), 0.2, 2, 0.003,
                        0.04);
            break;
        case 11:
            addNoise(w, 0, 0.14, 0.8, 30, 11, 0.2);
            addNoise(w, 0.09, 0.2, 0.8, 20, 111, 0.3);
            addTone(w, 0, 0.16, 200, 50, 0.5, 1, 0.002, 0.1);
            addTone(w, 0.08, 0.3, 1800, 2400, 0.2, 3, 0.002, 0.2);
            break;
        case 12:
            for (int k = 0; k < 6; ++k)
                addTone(w, k * 0.05, 0.2, noteHz(72 + k * 4), noteHz(74 + k * 4), 0.15, 1, 0.01, 0.1);
            break;
        case 13:
            arpeggio(w, 0, {72, 76, 79}, 0.08, 0.3, 0);
            // The held note enters at 0.24 s, right after the three 0.08 s steps.
            addTone(w, 0.24, 0.5, noteHz(84), noteHz(84), 0.3, 0, 0.005, 0.3, 0.01);
            addTone(w, 0.24, 0.5, noteHz(76), noteHz(76), 0.2, 1, 0.005, 0.3);
            break;
        case 15:
            addNoise(w, 0, 0.5, 0.4, 4, 15, 0.85);
            addTone(w, 0, 0.5, 200, 1200, 0.2, 0, 0.05, 0.2);
            addTone(w, 0.05, 0.5, 300, 1800, 0.12, 3, 0.05, 0.2);
            break;
        case 16:
            addNoise(w, 0, 0.8, 0.6, 1.5, 16, 0.9);
            addTone(w, 0, 0.8, 500, 900, 0.06, 2, 0.3, 0.4, 0.05);
            break;
        case 17:
            for (int n : {84, 88, 91, 96}) addTone(w, 0, 0.7, noteHz(n), noteHz(n), 0.12, 2, 0.005, 0.6);
            arpeggio(w, 0.05, {96, 100, 103}, 0.05, 0.1, 1);
            break;
        case 19:
            for (int k = 0; k < 6; ++k)
                addTone(w, k * 0.09, 0.08, 180 + (k * 37) % 120, 420 + (k * 53) % 200, 0.25, 2, 0.005, 0.04);
            break;
        case 20:
            addTone(w, 0, 0.6, 900, 180, 0.25, 3, 0.01, 0.2, 0.03);
            break;
        case 21:
            arpeggio(w, 0, {72, 76, 79, 84, 88, 91}, 0.06, 0.18, 2);
            addTone(w, 0.36, 0.4, noteHz(96), noteHz(96), 0.1, 2, 0.01, 0.35);
            break;
        case 22:
            addTone(w, 0, 0.35, 600, 150, 0.25, 1, 0.01, 0.15);
            break;
        case 25:
            addTone(w, 0, 1.0, 55, 110, 0.35, 1, 0.2, 0.3);
            for (int n : {60, 64, 67, 72}) addTone(w, 0.3, 0.7, noteHz(n), noteHz(n), 0.1, 0, 0.05, 0.4);
            break;
        case 26:
            addTone(w, 0, 0.5, 200, 2000, 0.25, 3, 0.01, 0.1, 0.08);
            addTone(w, 0.1, 0.45, 300, 3000, 0.12, 1, 0.01, 0.1);
            break;
        case 27:
            for (int k = 0; k < 6; ++k)
                addTone(w, k * 0.05, 0.25, noteHz(96 - (k % 3) * 5), noteHz(96 - (k % 3) * 5), 0.12, 2, 0.001,
                        0.2);
            addNoise(w, 0, 0.2, 0.15, 15, 27, 0.0);
            break;
        case 28:
            addNoise(w, 0, 0.8, 0.7, 3, 28, 0.92);
            addTone(w, 0, 0.8, 50, 35, 0.4, 1, 0.01, 0.4);
            break;
        case 29:
            // Thunder: a sharp crack and a long rumble.
            addNoise(w, 0, 0.9, 0.8, 4, 29, 0.2);
            addNoise(w, 0.02, 0.08, 0.6, 40, 290, 0.0);
            addTone(w, 0, 0.8, 70, 40, 0.4, 1, 0.005, 0.5);
            break;
        case 30:
            arpeggio(w, 0, {67, 67, 67}, 0.1, 0.25, 0);
            addTone(w, 0.3, 0.3, noteHz(72), noteHz(72), 0.25, 0, 0.005, 0.1);
            addTone(w, 0.6, 0.6, noteHz(76), noteHz(76), 0.25, 0, 0.005, 0.4, 0.01);
            for (int n : {48, 55, 60}) addTone(w, 0.6, 0.6, noteHz(n), noteHz(n), 0.12, 1, 0.01, 0.4);
            break;
        default:
            // A number without a case of its own gets a short beep, so a newly named sound is
            // audible rather than empty.
            addTone(w, 0, 0.1, 880, 880, 0.3, 3);
            break;
    }
    return w;
}

// Music -------------------------------------------------------------------------------------------

struct Song {
    // Beats per minute; music() divides by it, so it must not be zero.
    int tempo;
    int root;  // MIDI note of the key's tonic
    bool minor;
    // Their number also sets the length of the song.
    std::vector<int> chords;  // scale degrees (0-6), one per bar
    int lead, pad;            // oscillator shapes
    int drums;                // 0 none, 1 soft, 2 driving
    // Settles both the melody and the drum noise, so changing it gives a different tune over the
    // same chords.
    uint64_t seed;
};

// Degrees outside 0-6 move to other octaves. With root 60 in major, degree 9 is an octave up plus
// step 2, giving 76, and degree -1 is step 6 an octave down, giving 59.
int degreeToNote(int root, bool minor, int degree) {
    static const int MAJ[7] = {0, 2, 4, 5, 7, 9, 11}, MIN[7] = {0, 2, 3, 5, 7, 8, 10};
    // Plain division rounds toward zero, so negative degrees are handled apart to round down. That
    // keeps d within 0-6 and inside the tables.
    int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int d = degree - oct * 7;
    return root + oct * 12 + (minor ? MIN[d] : MAJ[d]);
}

// Renders a song bar by bar: pad, bass, drums and melody are all derived from that bar's chord and
// mixed into one wave. The generator g serves only the phrases, so changes to the drums leave the
// melody alone.
Wave music(const Song& s) {
    const double beat = 60.0 / s.tempo, bar = beat * 4;
    const int bars = int(s.chords.size());
    Wave w(size_t(bars * bar * RATE) + 1, 0.f);
    Rng g(s.seed);

    // Two melodic phrases of two bars, heard as A A' B A over each eight bars.
    struct Note {
        // In beats, counted from the start of the phrase.
        double at, len;
        int offset;  // scale steps above the chord root
    };
    auto phrase = [&]() {
        std::vector<Note> ph;
        static const double rhythms[4][8] = {{1, 1, 1, 1, 2, 1, 1, 0},
                                             {1.5, 0.5, 1, 1, 1, 1, 2, 0},
                                             {0.5, 0.5, 1, 2, 1, 1, 2, 0},
                                             {2, 1, 1, 1.5, 0.5, 2, 0, 0}};
        // The lengths in each row add up to 8 beats, two bars of four. A zero marks the end of a
        // row.
        const double* r = rhythms[g.range(0, 3)];
        double t = 0;
        int pos = g.range(0, 4);
        for (int i = 0; i < 8 && r[i] > 0 && t < 8; ++i) {
            ph.push_back({t, r[i], pos});
            t += r[i];
            // Moves at most two scale steps at a time and stays between -1 and 7, which keeps the
            // line singable and near its chord.
            pos = std::clamp(pos + g.range(-2, 2), -1, 7);
            // Holds once per phrase, when a note ends on or crosses beat 4. Even offsets stack in
            // thirds like the chord, so 3 becomes 2 and 5 becomes 4.
            if (t >= 4 && t - r[i] < 4) pos = (pos / 2) * 2;  // land on a chord tone at the bar line
        }
        return ph;
    };
    // Both draw from the same generator in turn, so the order of the two calls is part of the
    // tune.
    std::vector<Note> A = phrase(), B = phrase();

    for (int b = 0; b < bars; ++b) {
        const double t0 = b * bar;
        const int deg = s.chords[size_t(b)];
        // Pad chord: root, third, fifth.
        for (int k = 0; k < 3; ++k) {
            // Every second scale step builds the chord, moved one octave down. For root 60 in
            // major, degree 4 gives 55, 59 and 62.
            int n = degreeToNote(s.root, s.minor, deg + 2 * k) - 12;
            addTone(w, t0, bar * 0.98, noteHz(n), noteHz(n), 0.045, s.pad, 0.06, 0.15);
        }
        // Bass on every beat, root and fifth.
        for (int q = 0; q < 4; ++q) {
            // Two octaves down, below the pad; four scale steps up is the fifth.
            int n = degreeToNote(s.root, s.minor, deg + (q % 2 ? 4 : 0)) - 24;
            addTone(w, t0 + q * beat, beat * 0.85, noteHz(n), noteHz(n), 0.16, 1, 0.004, 0.06);
        }
        // Drums.
        if (s.drums > 0)
            for (int e = 0; e < 8; ++e) {
                double te = t0 + e * beat / 2;
                // e counts half beats, so this kick falls on beats 1 and 3, and driving drums add
                // the half beat before beats 3 and 1.
                if (e % 4 == 0 || (s.drums == 2 && e % 4 == 3)) {
                    addTone(w, te, 0.12, 140, 45, 0.35, 2, 0.001, 0.08);
                }
                // Beats 2 and 4. The seed changes with every half beat, so no two hits in a song
                // share the same noise.
                if (e % 4 == 2)
                    addNoise(w, te, 0.14, s.drums == 2 ? 0.22 : 0.12, 22, s.seed + uint64_t(b * 8 + e), 0.2);
                // A faint tick on every half beat. Tripling the seed keeps its noise apart from
                // the hits above.
                addNoise(w, te, 0.03, 0.05, 80, s.seed * 3 + uint64_t(b * 8 + e), 0.0);
            }
        // Melody: phrases placed over pairs of bars.
        int pair = (b / 2) % 4;
        // A phrase fills two bars, so it starts on even bars only, and an odd last bar gets no
        // melody. The check also keeps the lookup of the second bar's chord within range.
        if (b % 2 == 0 && b + 1 < bars) {
            const std::vector<Note>& ph = pair == 2 ? B : A;
            for (const Note& n : ph) {
                // The second pair replays A one scale step higher.
                int off = n.offset + (pair == 1 ? 1 : 0);
                // Notes from beat 4 on follow the second bar's chord, so one phrase fits any pair
                // of chords.
                int chordDeg = s.chords[size_t(b + (n.at >= 4 ? 1 : 0))];
                int midi = degreeToNote(s.root, s.minor, chordDeg + off) + 12;
                double len = n.len * beat;
                // The fade is at most 40% of the note, so short notes are not swallowed by it.
                addTone(w, t0 + n.at * beat, len * 0.92, noteHz(midi), noteHz(midi), 0.13, s.lead, 0.006,
                        std::min(0.08, len * 0.4), 0.004);
            }
        }
    }
    // The tail of the last notes is cut so the loop joins without a gap.
    w.resize(size_t(bars * bar * RATE));
    return w;
}

// Values follow the field order of Song. Number 0, for example, is 100 beats a minute in C major,
// with chords C, G, A minor, F and so on, a square lead, a triangle pad and soft drums. Its 12
// bars of 2.4 s last 28.8 s.
Song songFor(int n) {
    switch (n) {
        case 0:
            return {100, 60, false, {0, 4, 5, 3, 0, 4, 3, 4, 5, 3, 4, 0}, 0, 1, 1, 1000};
        case 1:
            return {84, 57, true, {0, 5, 6, 0, 0, 3, 4, 0}, 2, 1, 0, 1001};
        case 2:
            return {112, 65, false, {0, 5, 3, 4, 0, 5, 1, 4, 0, 3, 4, 0}, 3, 2, 1, 1002};
        case 3:
            return {150, 52, true, {0, 6, 5, 6, 0, 6, 5, 4, 0, 6, 5, 6, 3, 5, 4, 4}, 0, 3, 2, 1003};
        case 4:
            return {122, 55, false, {0, 3, 4, 0, 5, 3, 1, 4, 0, 3, 4, 0}, 3, 1, 1, 1004};
        default:
            return {160, 50, true, {0, 1, 0, 4, 0, 1, 5, 4, 3, 1, 0, 4, 5, 6, 4, 4}, 0, 0, 2, 1005};
    }
}

// Encoding ------------------------------------------------------------------------------------------

std::vector<uint8_t> encodeMp3(const Wave& w, int kbps) {
    // Normalise to a fixed peak so effects and music sit at a like loudness.
    float peak = 0;
    for (float v : w) peak = std::max(peak, std::fabs(v));
    // A mix peaking at 1.6 gets a gain of 0.5. Silence keeps a gain of 1, which avoids dividing by
    // zero.
    const float gain = peak > 0 ? 0.8f / peak : 1.f;
    std::vector<short> pcm(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(w[i] * gain, -1.f, 1.f) * 32000));

    // lame_close runs on every way out, including the throws below.
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> gf(lame_init(), &lame_close);
    if (!gf) throw std::runtime_error("libmp3lame could not start");
    lame_set_num_channels(gf.get(), 1);
    lame_set_in_samplerate(gf.get(), RATE);
    lame_set_out_samplerate(gf.get(), RATE);
    lame_set_mode(gf.get(), MONO);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), kbps);
    lame_set_quality(gf.get(), 5);
    // With this on, LAME would put a placeholder frame first, to be filled in after encoding.
    lame_set_bWriteVbrTag(gf.get(), 0);
    lame_set_write_id3tag_automatic(gf.get(), 0);
    // Settings take effect here, so they must all be made before this call, and encoding comes
    // after it.
    if (lame_init_params(gf.get()) < 0) throw std::runtime_error("libmp3lame refused the encoder settings");

    // LAME's worst case for one call; a buffer too small makes it return a negative number.
    std::vector<uint8_t> out(size_t(1.25 * double(pcm.size()) + 7200));
    int n =
        lame_encode_buffer(gf.get(), pcm.data(), pcm.data(), int(pcm.size()), out.data(), int(out.size()));
    if (n < 0) throw std::runtime_error("libmp3lame failed to encode");
    std::vector<uint8_t> tail(7200);
    // LAME holds back samples until a frame is full; without the flush the end of the sound would
    // be lost.
    int m = lame_encode_flush(gf.get(), tail.data(), int(tail.size()));
    if (m < 0) throw std::runtime_error("libmp3lame failed to finish");
    // Cut to the bytes really written before the tail is appended, or unused space would sit
    // between them.
    out.resize(size_t(n));
    out.insert(out.end(), tail.begin(), tail.begin() + m);
    return out;
}

std::string soundPath(int i) {
    // Nothing is put between the two parts, so DIR_SOUND has to bring its own separator.
    return std::string(DIR_SOUND) + std::string(SOUND_FILE[size_t(i)]) + ".mp3";
}

}  // namespace

// Walks the name table, where the index is the sound number. Numbers below BGM_NO are effects;
// from there on the music number is i - BGM_NO, so BGM_NO + 2 is song 2. Results are appended in
// table order.
void makeSounds(std::vector<SoundFile>& out) {
    for (int i = 0; i < int(SOUND_FILE.size()); ++i) {
        // An empty name is a gap in the numbering: it is skipped, and later sounds keep their
        // numbers.
        if (SOUND_FILE[size_t(i)].empty()) continue;
        if (i < BGM_NO)
            out.push_back({soundPath(i), encodeMp3(effect(i), 64)});
        else
            out.push_back({soundPath(i), encodeMp3(music(songFor(i - BGM_NO)), 48)});
    }
}

}  // namespace orv::mkart
