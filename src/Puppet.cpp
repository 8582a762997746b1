/*
 * Plays an integer array over successive frames. After start binds a listener and rewinds, each
 * doNext call either counts down a wait or lets run work through entries until a wait, a busy
 * listener, a stop or the end of the array. The position in cnt carries over between frames.
 */
#include "Puppet.h"

#include <string>

#include "Main.h"

namespace orv {

void Puppet::setAry(Ary ary) {
    srt = std::move(ary);
    len = srt ? static_cast<int>(srt->size()) : 0;
    // Counted even when the same array is set again, which comparing pointers would miss.
    ++gen;
}

void Puppet::start(PuppetListener* lis) {
    chr = lis;
    cnt = 0;
    cntWait = 0;
    active = true;
}

// The listener is told while isEnabled() is still true; active is cleared last.
void Puppet::stop() {
    if (chr) chr->delPuppet();
    active = false;
}

void Puppet::doNext() {
    if (!chr) {
        // Enabled without ever being started: the controlled character gets its player script back.
        if (active) {
            stop();
            Main::recovPuppet();
        }
        return;
    }
    if (!active || chr->isMoving()) return;
    // A wait of 3 idles for two frames and runs on the third, when the count reaches 0.
    if (cntWait > 0 && --cntWait > 0) return;
    // Tested only once a wait has run out, so a wait at the end of the array is still played in
    // full.
    if (cnt >= len) {
        stop();
        return;
    }
    run();
}

void Puppet::run() {
    // Keeps the array alive while the listener may replace it.
    Ary cur = srt;
    for (int n = 0; active && cntWait <= 0 && !chr->isMoving() && cnt < len; ++n) {
        if (n == MAX_RUN) {
            Main::log("<Puppet#doNext> " + std::to_string(MAX_RUN) +
                      " entries without a wait, id=" + std::to_string(id));
            return;
        }
        const std::vector<int>& a = *cur;
        const int v = a[static_cast<size_t>(cnt++)];
        switch (v) {
            case CMND_WAIT:
                if (cnt >= len) {
                    Main::log("<Puppet#doNext> wait without its frames, id=" + std::to_string(id));
                    stop();
                    return;
                }
                cntWait = a[static_cast<size_t>(cnt++)];
                break;
            case CMND_DEL:
                stop();
                break;
            case CMND_LOOP:
                cnt = 0;
                break;
            default: {
                const unsigned before = gen;
                const int next = chr->puppet(*this, a, cnt - 1);
                // The returned index belongs to the replaced array, so it is dropped.
                if (gen != before) {
                    // A new array always starts at its beginning.
                    cur = srt;
                    cnt = 0;
                    break;
                }
                // An index equal to len is accepted: it means the array is finished, and the next
                // free frame stops it.
                if (next < 0 || next > len) {
                    Main::log("<Puppet#doNext> next entry " + std::to_string(next) + " outside 0-" +
                              std::to_string(len) + ", id=" + std::to_string(id));
                    stop();
                    return;
                }
                cnt = next;
                break;
            }
        }
    }
}

}  // namespace orv
